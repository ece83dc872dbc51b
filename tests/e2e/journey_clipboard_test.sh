#!/usr/bin/env bash
# Copy, paste and drag-and-drop as a user does them, in the real program:
# Ctrl+C and Ctrl+V carry a two-line selection, one Ctrl+Z takes back a
# whole paste and nothing before it; a word selected by a double click and
# dragged with the mouse moves, and with Ctrl held at the drop it is copied.
#
# Usage: journey_clipboard_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/clipboard.gml"
printf 'alpha beta\ngamma\n' >"$script"
start_program "$script"
locate_text

# Lines 1 and 2 to the clipboard, pasted twice on the empty last line; the
# second paste is undone.
press ctrl+Home shift+Down shift+End ctrl+c ctrl+End ctrl+v ctrl+v ctrl+z

# Drags the selection from the middle of cell $1,$2 to the left edge of cell
# $3,$4, in steps as a hand moves. The pauses are the gesture's own pace:
# the drag starts in the program once the pointer has moved with the button
# held, and the drop is an exchange of X messages between the program's drag
# and its drop site. No window shows when either has happened, so each step
# gets a moment, and the release one before the next press.
drag() {
    local x0 y0 x1 y1
    read -r x0 y0 < <(cell_middle "$1" "$2")
    read -r x1 y1 < <(cell_left "$3" "$4")
    xdotool mousemove "$x0" "$y0" mousedown 1
    sleep 0.1
    for step in 1 2 3 4; do
        xdotool mousemove $((x0 + (x1 - x0) * step / 4)) $((y0 + (y1 - y0) * step / 4))
        sleep 0.05
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.2
}
double_click() {
    local x y
    read -r x y < <(cell_middle "$1" "$2")
    xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
    sleep 0.6 # longer than a double click, so the press that follows is new
}

# "beta" on line 1 moves to the end of line 2.
double_click 1 8
drag 1 8 2 6
# "alpha" on line 3 is copied to the start of line 4.
double_click 3 2
xdotool keydown ctrl
drag 3 2 4 1
xdotool keyup ctrl
screenshot journey_clipboard

close_by_wm
expect_exit_0 "after the clipboard and the drops"
expect_bytes "$script" 'alpha \ngammabeta\nalpha beta\nalphagamma'
echo PASS
