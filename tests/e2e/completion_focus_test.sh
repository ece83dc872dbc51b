#!/usr/bin/env bash
# The focus leaving an open completion popup in the real program: a click
# into the "Applies to" name box closes the popup and leaves the keyboard in
# the box, so the next letter goes there and not into the script; a click on
# a radio button closes the popup, checks the button and leaves it the
# focus, so Enter there wraps the script for that choice. A double click on
# the window's caption maximizes the window, which closes the popup; a
# single click there, of which the window manager tells the window only that
# it is to take the keyboard, closes it too; the keyboard stays with the
# editor.
#
# Usage: completion_focus_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

# Places in the window's client area, from the window's layout (as in
# main_window_test.sh).
click_at() {
    xdotool mousemove --window "$main" "$1" "$2" click 1
    sleep 0.2
}
click_other() { click_at 129 40; }
click_name_box() { click_at 287 38; }

# Types "ab" into the empty script and waits for the functions popup that
# the letters open; sets $popup.
open_popup_on_ab() {
    type_text 'ab'
    popup=$(wait_popup) || fail "no popup after \"ab\""
}

# 1. The name box keeps the keyboard.
script="$work/box.gml"
printf '' >"$script"
start_program "$script"
open_popup_on_ab
click_name_box
wait_gone "$popup" || fail "the click into the name box left the popup open"
type_text 'Q'
close_by_wm
expect_exit_0 "after typing into the name box"
expect_bytes "$script" 'ab'

# 2. The radio button is checked and keeps the focus: Enter on it is the
#    default button's, which wraps for "Other".
script="$work/radio.gml"
printf '' >"$script"
start_program "$script"
open_popup_on_ab
click_other
wait_gone "$popup" || fail "the click on a radio button left the popup open"
press Return
close_by_wm
expect_exit_0 "after Enter on the radio button"
expect_bytes "$script" 'with(other) {ab}'

# 3. A double click on the caption: the window fills the screen, the popup
#    closes, and the next letter goes into the script.
script="$work/caption.gml"
printf '' >"$script"
start_program "$script"
read -r cx cy _ _ < <(window_geometry "$main")
open_popup_on_ab
xdotool mousemove $((cx + 200)) $((cy - 8)) click --repeat 2 --delay 80 1
wait_gone "$popup" || fail "the window changed its size and left the popup open"
type_text 'Q'
close_by_wm
expect_exit_0 "after the double click on the caption"
expect_bytes "$script" 'abQ'

# 4. A single click on the caption, which the window manager keeps to
#    itself: the popup closes without completing, as a click anywhere else
#    does, and the keys go to the editor again (Return breaks the line
#    instead of completing).
script="$work/caption_click.gml"
printf '' >"$script"
start_program "$script"
read -r cx cy _ _ < <(window_geometry "$main")
open_popup_on_ab
xdotool mousemove $((cx + 200)) $((cy - 8)) click 1
wait_gone "$popup" || fail "the click on the caption left the popup open"
press Return
type_text 'Q'
close_by_wm
expect_exit_0 "after the click on the caption"
expect_bytes "$script" 'ab\r\nQ'

echo PASS
