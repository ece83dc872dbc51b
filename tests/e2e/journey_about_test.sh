#!/usr/bin/env bash
# The about window in the real program: Help, About shows the borderless
# picture over the main window without blocking it; a left click on it hides
# it; the script is untouched by all this. Saves build/screenshots/about.png.
#
# Usage: journey_about_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

# The colour of one screen pixel.
pixel() {
    import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | awk 'NR == 2 {print $3}'
}

# The colour of the pixel at X Y when it is not COLOUR, or nothing.
pixel_other_than() {
    local colour
    colour=$(pixel "$1" "$2")
    [ "$colour" = "$3" ] || echo "$colour"
}

# The colour of the pixel at X Y when it is COLOUR, or nothing.
pixel_of() { [ "$(pixel "$1" "$2")" != "$3" ] || echo "$3"; }

script="$work/about.gml"
printf 'x = 1;' >"$script"
start_program "$script"
read -r wx wy ww wh < <(window_geometry "$main")
cx=$((wx + ww / 2))
cy=$((wy + wh / 2 + 40))
editor_colour=$(pixel "$cx" "$cy")

# The Help button is the last of the command band's six.
xdotool mousemove --window "$main" 340 12 click 1
wait_menu >/dev/null || fail "the Help menu did not open"
xdotool key a # the access letter of "About"
about_colour=$(wait_first pixel_other_than "$cx" "$cy" "$editor_colour") ||
    fail "no about picture over the editor ($(pixel "$cx" "$cy"))"
screenshot about

# The main window still takes keys while the picture shows. (The click that
# follows reaches the program after these keys.)
xdotool windowactivate --sync "$main"
xdotool key ctrl+End
xdotool type --delay 30 ' // ok'

# A left click on the picture hides it.
xdotool mousemove "$cx" "$cy" click 1
wait_first pixel_of "$cx" "$cy" "$editor_colour" >/dev/null ||
    fail "the about picture did not hide on a left click"

close_by_wm
expect_exit_0 "after the about window"
expect_bytes "$script" 'x = 1; // ok'
echo PASS
