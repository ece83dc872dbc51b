#!/usr/bin/env bash
# The main window on a real X server: the "Applies to" bar's OK with each
# choice and Enter in the name box, the File menu opening where it belongs
# and "Save and exit" from it, the file commands through the real dialogs,
# and "Exit", which leaves without writing. Saves a picture of the window to
# build/screenshots/main_window.png.
#
# Usage: main_window_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

# Places in the window's client area, from the window's layout: the bands
# sit 11 pixels right of the bar's left edge, the "Applies to" bar in the
# second row at 28. (The X server hands the program its clicks and keys in
# order: what follows a click is handled after it.)
click_at() {
    xdotool mousemove --window "$main" "$1" "$2" click 1
}
click_self() { click_at 89 40; }
click_other() { click_at 129 40; }
click_object() { click_at 177 40; }
click_name_box() { click_at 287 38; }
click_ok() { click_at 392 38; }
click_file() { click_at 35 12; }

# Prints "X Y" of the window's outer frame on the screen.
frame_origin() {
    local x y left top
    x=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $4}')
    read -r left _ top _ < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - left)) $((y - top))"
}

# Prints "X Y" of the popup menu showing on the screen (the program's only
# window that the window manager does not frame), or nothing.
menu_origin() {
    local id
    for id in $(xdotool search --onlyvisible --class scrivelle 2>/dev/null); do
        if xwininfo -id "$id" | grep -q 'Override Redirect State: yes'; then
            xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
            return 0
        fi
    done
}

# Opens the File menu with its button and checks where it opened.
open_file_menu() {
    click_file
    local want got=
    read -r fx fy < <(frame_origin)
    want="$((fx + 20)) $((fy + 52))"
    got=$(wait_first menu_origin) || true
    [ "$got" = "$want" ] || fail "the File menu opened at '$got', not at $want"
}

# Answers the file dialog titled $1 with the path $2.
answer_dialog() {
    local dialog
    dialog=$(wait_window "$1") || fail "no dialog '$1'"
    activate "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    wait_gone "$dialog" || fail "the dialog '$1' stayed"
}

# 1. The window as it first appears, then OK with each choice and Enter in
#    the name box; "Save and exit" from the File menu writes the result.
script="$work/wrap.gml"
printf 'abc\ndef' >"$script"
start_program "$script"
screenshot main_window
click_self
click_ok
click_other
click_ok
click_object
click_name_box
xdotool type --delay 20 'obj_a'
# Shift+Enter in the name box does not wrap; Enter does, and the focus goes
# back to the editor.
xdotool key shift+Return
xdotool key Return
open_file_menu
screenshot main_window_file_menu
xdotool key s # "Save and exit"
expect_exit_0 "after Save and exit"
expect_bytes "$script" 'with(obj_a) {with(other) {with(self) {abc\ndef}}}'

# 2. Save to file, export and import through the real dialogs; the close
#    still writes the script path.
script="$work/files.gml"
printf 'one\r\ntwo' >"$script"
printf 'imported\nlines' >"$work/in.gml"
start_program "$script"
open_file_menu
xdotool key a # "Save to file..."
answer_dialog '^Save As$' "$work/notes"
wait_bytes "$work/notes.txt" 'one\r\ntwo'
open_file_menu
xdotool key e # "Export to GML..."
answer_dialog '^Save As$' "$work/out.gml"
wait_bytes "$work/out.gml.gml" 'one\r\ntwo'
open_file_menu
xdotool key i # "Import GML"
answer_dialog '^Open$' "$work/in.gml"
xdotool windowactivate --sync "$main"
close_by_wm
expect_exit_0 "after the imports"
expect_bytes "$script" 'imported\nlines'
expect_bytes "$work/in.gml" 'imported\nlines'

# 3. "Exit" with a changed text asks first; Yes leaves without writing.
script="$work/exit.gml"
printf 'kept' >"$script"
start_program "$script"
xdotool type --delay 20 'lost'
open_file_menu
xdotool key x # "Exit"
box=$(wait_window '^scrivelle$') || fail "no question before leaving"
xdotool windowactivate --sync "$box"
xdotool key alt+y
expect_exit_0 "after Exit"
expect_bytes "$script" 'kept'

echo "PASS"
