# Shared by the end-to-end tests: an X session under Xvfb with jwm, the program started in
# it, and the helpers that act as a user. A test script sources it, calls
# run_in_x_session "$0" "$@" and then finds its own arguments from $2 on; `program` and
# `out` must be set before the program is started.

# Runs the calling script again inside a new Xvfb server, unless it already is; the last
# argument is the test's output folder. The server picks a free display itself and writes
# its number once it accepts clients (-displayfd), so tests started side by side never try
# the same display, as `xvfb-run -a` may.
run_in_x_session() {
  local script=$1
  shift
  [ "${1:-}" = "--inside" ] && return 0
  # This shell only runs the server: the session's own clean-up belongs to the script run
  # inside it.
  trap - EXIT
  local output=${*: -1}
  mkdir -p "$output"
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >"$output/xvfb.log" 2>&1 &
  local server=$!
  for _ in $(seq 200); do
    [ -s "$display_file" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  local display
  display=$(head -n 1 "$display_file")
  rm -f "$display_file"
  if [ -z "$display" ]; then
    kill "$server" 2>/dev/null || true
    echo "FAIL: Xvfb did not start (see $output/xvfb.log)" >&2
    exit 1
  fi
  local status=0
  DISPLAY=":$display" "$script" --inside "$@" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  exit "$status"
}

# Ends the test as failed, with a screenshot of what the user would have seen.
fail() {
  echo "FAIL: $*" >&2
  [ -n "${out:-}" ] && [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null
  exit 1
}

start_window_manager() {
  jwm >>"$out/wm.log" 2>&1 &
  wm=$!
  # The window manager is up once it announces itself on the root window.
  local up=no
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && up=yes && break
    sleep 0.1
  done
  [ "$up" = yes ] || fail "the window manager did not come up (see wm.log)"
  export QT_QPA_PLATFORM=xcb
  # A runtime folder of the session's own, as a desktop login gives one.
  runtime_dir=$(mktemp -d)
  chmod 700 "$runtime_dir"
  export XDG_RUNTIME_DIR=$runtime_dir
  start_accessibility_bus
}

# With E2E_ACCESSIBILITY_BUS=1 the session also runs the desktop's accessibility bus and the
# program talks to it, as on a desktop with assistive technology: the window then maps and
# activates later, which shows up timing faults of start-up that a bare server hides.
start_accessibility_bus() {
  if [ "${E2E_ACCESSIBILITY_BUS:-0}" != 1 ]; then
    # No session bus at all: one that the program's libraries would start on their own
    # could outlive the test.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime_dir/no-bus"
    return 0
  fi
  local address
  address=$(dbus-launch --sh-syntax) || fail "dbus-launch could not start a session bus"
  eval "$address"
  session_bus=$DBUS_SESSION_BUS_PID
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  bus_launcher=$!
  # The launcher announces the accessibility bus on the root window once it runs.
  for _ in $(seq 50); do
    xprop -root AT_SPI_BUS 2>/dev/null | grep -q 'unix:' && break
    sleep 0.1
  done
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  echo "accessibility bus up"
}

# A copy of the program folder, so the build's own stays as it is (its stored view mode
# among others); sets `folder` and `program`. It goes when the session ends.
copy_program_folder() {
  folder=$(mktemp -d)
  cp -a "$1"/. "$folder"/
  program=$folder/quorvel
}

app=
wm=
session_bus=
bus_launcher=
runtime_dir=
folder=
end_session() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  # The launcher with the bus daemon and the registry it started.
  [ -n "$bus_launcher" ] && kill $(descendants "$bus_launcher") "$bus_launcher" 2>/dev/null || true
  [ -n "$session_bus" ] && kill "$session_bus" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$runtime_dir" ] && rm -rf "$runtime_dir"
  [ -n "$folder" ] && rm -rf "$folder"
  return 0
}

# The process ids of a process's children, grandchildren and so on.
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    descendants "$child"
    echo "$child"
  done
}
trap end_session EXIT

start_program() {
  "$program" >>"$out/program.log" 2>&1 &
  app=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvel$' | head -1) ||
    fail "no visible window titled Quorvel"
}

# The program's exit status; it is stopped when it still runs after 10 seconds.
wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill "$app" 2>/dev/null || true
  status=0
  wait "$app" || status=$?
  app=
}

# Client geometry from xwininfo, the frame from the window manager's extents.
measure() {
  local info extents
  info=$(xwininfo -id "$window")
  client_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  client_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  client_w=$(awk '/^  Width:/ {print $2}' <<<"$info")
  client_h=$(awk '/^  Height:/ {print $2}' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  IFS=, read -r frame_l frame_r frame_t frame_b <<<"${extents:-0,0,0,0}"
  outer_w=$((client_w + frame_l + frame_r))
  outer_h=$((client_h + frame_t + frame_b))
  outer_x=$((client_x - frame_l))
  outer_y=$((client_y - frame_t))
}

# The program sizes its client once the frame is known: wait for that to settle.
wait_for_layout() {
  for _ in $(seq 50); do
    measure
    [ "$outer_w" = 600 ] && [ "$outer_h" = 480 ] && break
    sleep 0.1
  done
  sleep 0.5
  measure
}

# A click at a point of the client area.
click_at() {
  xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1
  sleep 0.3
}

keys() {
  xdotool key --delay 80 "$@"
  sleep 0.3
}

type_text() {
  xdotool type --delay 120 "$1"
  sleep 0.5
}

# xdotool types a character that the keyboard map lacks by binding it to a spare key for
# the moment of the key press, and a program that is slow to fetch the changed map reads
# that key after the binding is gone again. A test binds each character it will type to a
# key of its own before the program starts, so the map stands still while it types.
bind_keys_for() {
  local spare codepoint
  spare=($(xmodmap -pke | awk 'NF == 3 && $1 == "keycode" {print $2}' | sort -rn))
  local index=0
  for codepoint in $(python3 -c 'import sys; print(" ".join(sorted({"U%04X" % ord(c) for c in sys.argv[1] if ord(c) > 127})))' "$*"); do
    [ "$index" -lt "${#spare[@]}" ] || fail "no spare key left for $codepoint"
    xmodmap -e "keycode ${spare[$index]} = $codepoint $codepoint"
    index=$((index + 1))
  done
}

# The focused box's text as the clipboard gives it back: select all, copy. Empty when the
# focus is on no text box.
read_focused_text() {
  keys ctrl+a ctrl+c
  xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true
}

# The result pane's text: a click into the pane, then its text. Leaves the focus there.
read_pane() {
  click_at 300 300
  read_focused_text
}

active_name() { xdotool getactivewindow getwindowname 2>/dev/null || true; }

# Waits until the window manager has given the keyboard to a window, named by its id or
# its title; `what` says what should have made it so.
wait_for_active() {
  local wanted=$1 what=$2
  for _ in $(seq 100); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$wanted" ] || [ "$(active_name)" = "$wanted" ] && return 0
    sleep 0.1
  done
  fail "the active window is '$(active_name)', not '$wanted' ($what)"
}

# The program's window has the keyboard.
wait_until_active() { wait_for_active "$window" "the program's window after start-up"; }

# Start-up leaves the focus in the name box: a letter typed right away lands there.
check_start_up_focus() {
  wait_until_active
  type_text q
  local typed
  typed=$(read_focused_text)
  [ "$typed" = q ] || fail "a letter typed after start-up reached no name box (copied: '$typed')"
}
