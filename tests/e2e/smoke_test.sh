#!/usr/bin/env bash
# Smoke test of the real program on a real X server: under Xvfb with the jwm window
# manager, the window titled "Quorvel" appears centred with the outer size 600 x 480 (its
# frame counted), a screenshot is kept, and a click on the exit button 按钮5 ends the
# process with status 0. Started again, Esc leaves it open and Alt+F4 ends it with 0.
#   smoke_test.sh <program> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
run_in_x_session "$0" "$@"

out=$3
# A copy of the program's folder: the run's mode switches write flag.edb, which other
# tests copy from the build's folder at the same time.
copy_program_folder "$(dirname "$2")"
screen_width=1024
screen_height=768

start_window_manager
: >"$out/program.log"
start_program
wait_for_layout
check_start_up_focus
echo "client ${client_w}x${client_h}+${client_x}+${client_y}, frame l=$frame_l r=$frame_r t=$frame_t b=$frame_b"

[ $((frame_l + frame_r)) -gt 0 ] || fail "the window manager reports no frame"
[ "$outer_w" = 600 ] || fail "outer width $outer_w, not 600"
[ "$outer_h" = 480 ] || fail "outer height $outer_h, not 480"
[ "$client_w" -lt 600 ] || fail "the client is not narrower than the frame"
[ "$outer_x" = $(((screen_width - 600) / 2)) ] || fail "outer left $outer_x, not centred"
[ "$outer_y" = $(((screen_height - 480) / 2)) ] || fail "outer top $outer_y, not centred"

import -window root "$out/main_window.png"

# 按钮5 lies at client 448,0 and is 64 x 24.
click_at $((448 + 32)) 12
wait_for_exit
[ "$status" = 0 ] || fail "the program ended with status $status after the exit button"
echo "window centred at ${outer_x},${outer_y}, 600x480 with its frame; the exit button ended it with 0"

start_program
wait_for_layout
# A click on the empty client area gives the new window the focus.
click_at 300 300
keys Escape
kill -0 "$app" 2>/dev/null || fail "Esc ended the program"
keys alt+F4
wait_for_exit
[ "$status" = 0 ] || fail "the program ended with status $status after Alt+F4"
echo "PASS: Esc left the window open, Alt+F4 ended the program with 0"
