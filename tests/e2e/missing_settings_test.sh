#!/usr/bin/env bash
# The real program started beside no settings database, under Xvfb with jwm: the start-up
# write of the view mode shows two settings error boxes (codes -3 and -67), then the first
# layout's read ends the process with the runtime-error box and exit status 255.
#   missing_settings_test.sh <program folder> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
run_in_x_session "$0" "$@"

source_folder=$2
out=$3

copy_program_folder "$source_folder"
rm -f "$folder/flag.edb"
: >"$out/program.log"

start_window_manager
"$program" >>"$out/program.log" 2>&1 &
app=$!

# Each box as the user sees it: Ctrl+C copies a message box's title and text; Enter closes it.
: >"$out/boxes.txt"
seen=0
for _ in $(seq 150); do
  kill -0 "$app" 2>/dev/null || break
  active=$(xdotool getactivewindow 2>/dev/null || true)
  if [ -n "$active" ] && [ "$active" != "${last_box:-}" ]; then
    # The window may be gone by now, the box closed or the process ended.
    width=$(xwininfo -id "$active" 2>/dev/null | awk '/^  Width:/ {print $2}') || width=
    if [ -n "$width" ] && [ "$width" -lt 500 ]; then
      xdotool key ctrl+c
      sleep 0.3
      { xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true; echo; echo "==="; } >>"$out/boxes.txt"
      last_box=$active
      seen=$((seen + 1))
      xdotool key Return
    fi
  fi
  sleep 0.2
done
wait_for_exit
cat "$out/boxes.txt"

[ "$seen" = 3 ] || fail "$seen boxes, not 3"
grep -qF "错误码-3,指定文件未找到" "$out/boxes.txt" || fail "no box with code -3"
grep -qF "错误码-67,未设置当前数据库" "$out/boxes.txt" || fail "no box with code -67"
grep -qF "错误信息：未指定当前数据库或者指定数据库未打开" "$out/boxes.txt" || fail "no runtime-error box"
[ "$(grep -c '^Quorvel$' "$out/boxes.txt")" -ge 2 ] || fail "the settings boxes are not titled Quorvel"
grep -qx "错误" "$out/boxes.txt" || fail "the runtime-error box is not titled 错误"
[ "$status" = 255 ] || fail "exit status $status, not 255"
echo "PASS: boxes -3 and -67, then the runtime-error stop with status 255"
