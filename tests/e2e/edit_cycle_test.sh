#!/usr/bin/env bash
# The edit cycle with the host, on a real X server: start the program on a
# script, type, close it through the window manager and compare the bytes on
# disk; a close whose write fails keeps the window, and the next one succeeds;
# the end of the session (SIGTERM) writes the script back too.
#
# Usage: edit_cycle_test.sh PROGRAM
set -euo pipefail

. "$(dirname "$0")/lib.sh" "$1"

# 1. Type and close: the file gets the text, with its own line breaks.
script="$work/first script.gml"
printf 'a = 1;\r\nb = 2;' >"$script"
start_program "$script"
xdotool type --delay 20 'x'
xdotool key ctrl+End
xdotool type --delay 20 ' // end'
close_by_wm
expect_exit_0 "after Alt+F4"
expect_bytes "$script" 'xa = 1;\r\nb = 2; // end'

# 2. A close whose write fails shows the failure box and keeps the window;
#    the next close writes the file and ends the program. (A folder put in
#    the script's place is a change by another program: each close asks
#    first, and is told to write.)
script="$work/second.gml"
printf 'line\n' >"$script"
start_program "$script"
xdotool type --delay 20 'q'
rm "$script"
mkdir "$script" # the write cannot create a file where a folder is
close_by_wm
answer_changed_question y "the folder in the script's place"
box=$(wait_window '^scrivelle$') || fail "no failure box after a failed write"
kill -0 "$app" 2>/dev/null || fail "the program ended after a failed write"
xdotool search --onlyvisible --name '^Scrivelle v 1\.2$' >/dev/null || fail "the main window went away"
xdotool windowactivate --sync "$box"
xdotool key Return
wait_gone "$box" || fail "the failure box did not close"
rmdir "$script"
close_by_wm
answer_changed_question y "the script gone"
expect_exit_0 "after the second close"
expect_bytes "$script" 'qline\n'

# 3. The session ends: SIGTERM writes the script back like a close.
script="$work/third.gml"
printf 'x' >"$script"
start_program "$script"
# The session ends once the keys have reached the text, which on a busy
# machine can take a while: the screen then shows a picture that the caret's
# blink alone never made.
wait_still -window root
seen=""
for _ in $(seq 12); do
    seen="$seen $(picture_digest -window root)"
    sleep 0.1
done
xdotool type --delay 20 'yz'
for _ in $(seq 50); do
    case "$seen" in *"$(picture_digest -window root)"*) sleep 0.1 ;; *) break ;; esac
done
kill -TERM "$app"
expect_exit_0 "on SIGTERM"
expect_bytes "$script" 'yzx'

echo "PASS"
