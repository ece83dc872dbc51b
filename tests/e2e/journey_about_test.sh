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

script="$work/about.gml"
printf 'x = 1;' >"$script"
start_program "$script"
read -r wx wy ww wh < <(window_geometry "$main")
cx=$((wx + ww / 2))
cy=$((wy + wh / 2 + 40))
editor_colour=$(pixel "$cx" "$cy")

# The Help button is the last of the command band's six.
xdotool mousemove --window "$main" 340 12 click 1
sleep 0.4
xdotool key a # the access letter of "About"
sleep 0.6
screenshot about
about_colour=$(pixel "$cx" "$cy")
[ "$about_colour" != "$editor_colour" ] || fail "no about picture over the editor ($about_colour)"

# The main window still takes keys while the picture shows.
xdotool windowactivate --sync "$main"
xdotool key ctrl+End
xdotool type --delay 30 ' // ok'
sleep 0.2

# A left click on the picture hides it.
xdotool mousemove "$cx" "$cy" click 1
sleep 0.5
[ "$(pixel "$cx" "$cy")" = "$editor_colour" ] || fail "the about picture did not hide on a left click"

close_by_wm
expect_exit_0 "after the about window"
expect_bytes "$script" 'x = 1; // ok'
echo PASS
