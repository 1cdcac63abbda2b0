#!/usr/bin/env bash
# Printing the result pane under Xvfb with jwm, through Qt's print dialog and the
# "打印到文件" dialog, each answered with Enter as a user would:
# - a job of the empty pane completes, and the focus is back on the print button 按钮6:
#   Space on it opens the print dialog again; Esc in that dialog cancels, and the focus is
#   on 按钮6 once more;
# - while a long help text prints, the progress window is the active window and lies above
#   the main window; Space on its "中止打印" ends the job early, the file holds the pages
#   begun, and the focus is back on 按钮6.
#   print_test.sh <program folder> <data folder> <herb database tool> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
run_in_x_session "$0" "$@"

source_folder=$2
data=$3
make_herb_database=$4
out=$5

# A copy of the program folder whose first help text runs to many pages.
copy_program_folder "$source_folder"
mkdir "$folder/data"
cp "$data"/*.json "$folder/data"/
long_lines=400000
python3 - "$folder/data/help_zb.json" "$long_lines" <<'PY'
import json, sys
path, count = sys.argv[1], int(sys.argv[2])
table = json.load(open(path, encoding="utf-8"))
text_column = table["columns"][1]["name"]
table["rows"][0][text_column] = "\n".join(f"第{i}行" for i in range(1, count + 1))
json.dump(table, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
"$make_herb_database" --settings "$folder/quorvel.ini" --out "$folder/drug.dat" \
  "$folder"/data/{drug_zb,drug_lb,help_lb,help_zb}.json
# Qt's print dialog proposes a file in the current folder; the program's own goes there too.
cd "$folder"
: >"$out/program.log"

# Qt's print dialog, in Chinese as the platform's own texts are.
print_dialog_title=打印

# Space on the focused control; when it is 按钮6, the print dialog opens.
check_focus_on_print_button() {
  wait_for_active Quorvel "$1"
  keys space
  wait_for_active "$print_dialog_title" "Space after $1 did not press the print button"
}

# The print button, then Enter in the print dialog and in the save-file dialog.
print_into_file() {
  click_at $((376 + 32)) 12
  wait_for_active "$print_dialog_title" "the print button"
  keys Return
  wait_for_active 打印到文件 "Enter in the print dialog"
  keys Return
}

progress_title='正在进行打印，请稍候 ......'

# The window manager's frame around a window: the root window's child that holds it.
frame_of() {
  local id=$1 parent
  while :; do
    parent=$(xwininfo -id "$id" -tree | awk '/Parent window id:/ {print $4}')
    [ -z "$parent" ] || [ "$((parent))" = "$root" ] && break
    id=$parent
  done
  printf '0x%x\n' "$id"
}

# Of two windows, the one that lies higher on the screen; xwininfo lists the root window's
# children from the top down.
topmost_of() {
  local a b first
  a=$(frame_of "$1")
  b=$(frame_of "$2")
  first=$(xwininfo -root -children | awk '/^     0x/ {print $1}' | grep -m1 -x -e "$a" -e "$b")
  if [ "$first" = "$a" ]; then echo "$1"; else echo "$2"; fi
}

start_window_manager
root=$(( $(xwininfo -root | awk '/Window id:/ {print $4}') ))
start_program
wait_for_layout
wait_until_active

# The empty pane: a job of one page that completes at once.
print_into_file
for _ in $(seq 100); do
  [ -s Output.prn ] && [ "$(active_name)" = Quorvel ] && break
  sleep 0.1
done
[ "$(pdfinfo Output.prn | awk '/^Pages:/ {print $2}')" = 1 ] || fail "the empty pane did not give one page"
check_focus_on_print_button "a completed job"
keys Escape
check_focus_on_print_button "a cancelled print dialog"
keys Escape
wait_for_active Quorvel "Esc in the print dialog"
echo "after a completed job and after a cancelled dialog the focus is on the print button"

# The long help text, cancelled from the progress window.
rm -f Output.prn
click_at $((147 + 34)) 12
echo "$(date +%T.%N) help shown"
print_into_file
echo "$(date +%T.%N) job started"
wait_for_active "$progress_title" "the progress window did not become active"
progress=$(xdotool getactivewindow)
import -window root "$out/progress.png"
for sample in 1 2 3 4; do
  [ "$(active_name)" = "$progress_title" ] || fail "sample $sample: '$(active_name)' is active during the job"
  [ "$(topmost_of "$window" "$progress")" = "$progress" ] || fail "sample $sample: the main window lies above"
  # A click on the disabled main window, beside the progress window, changes neither.
  [ "$sample" = 2 ] && click_at 40 300
  sleep 0.2
done
keys space
echo "$(date +%T.%N) cancelled"
wait_for_active Quorvel "Space on 中止打印"
pages=$(pdfinfo Output.prn | awk '/^Pages:/ {print $2}')
[ "${pages:-0}" -ge 1 ] || fail "the cancelled job left no pages"
full=$(pdftotext -l 1 Output.prn - | grep -c '^第' || true)
[ $((pages * full)) -lt "$long_lines" ] || fail "the cancelled job printed all $pages pages"
check_focus_on_print_button "a job cancelled from the progress window"
keys Escape
echo "PASS: the progress window stayed active and on top; cancelled after $pages pages; the focus is back on 按钮6"
