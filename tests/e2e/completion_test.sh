#!/usr/bin/env bash
# Completion in the real program: two letters typed, half a second's wait,
# Tab inserts the first built-in function; Ctrl+G and "(" open the constants
# and variables; Escape or Ctrl+Q right after two letters ends the wait; the
# file on disk gets exactly what was completed.
#
# Usage: completion_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/completion.gml"
printf 'x = 1;\n' >"$script"
start_program "$script"

# "dr", wait for the popup, Tab: the first entry beginning with "dr", as the
# list holds it (with its trailing blank). The script ends with a line break,
# so Ctrl+End lands on the empty last line.
xdotool key ctrl+End Return
xdotool type --delay 30 'dr'
popup=$(wait_popup) || fail "no popup after \"dr\""
screenshot completion_functions
xdotool key Tab
wait_gone "$popup" || fail "Tab left the popup open"

# Ctrl+G opens the constants and variables at once; Enter takes the first
# entry beginning with "c_wh".
xdotool key Return
xdotool type --delay 30 'c_wh'
xdotool key ctrl+g
popup=$(wait_popup) || fail "no popup after Ctrl+G"
xdotool key Return
wait_gone "$popup" || fail "Enter left the popup open"

# Escape and Ctrl+Q produce characters that are no trigger: typed at once
# after "ab", they end the wait and no popup opens.
for key in Escape ctrl+q; do
    xdotool key Return
    xdotool type --delay 30 'ab'
    xdotool key "$key"
    sleep 0.9
    [ -z "$(program_windows_of_type UTILITY)" ] || fail "a popup opened after \"ab\" and $key"
done

close_by_wm
expect_exit_0 "after completing"
expect_bytes "$script" 'x = 1;\n\ndraw_sprite(sprite,subimg,x,y) \nc_white\nab\nab'
echo PASS
