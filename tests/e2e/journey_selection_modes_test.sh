#!/usr/bin/env bash
# The selection modes as a user meets them with the other commands, in the
# real program: overwrite in line and column mode replaces only the
# character under the caret; a column block dragged to the right on its own
# lines lands at the drop mark, and dropped inside itself changes nothing; a
# Ctrl-drop is one Undo step apart from the typing before it; Select all in
# column mode copies every character; Redo of a block indent leaves its
# selection, so a second indent indents again; Undo of a deleted column block
# selects it again with the caret at its end.
#
# Usage: journey_selection_modes_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

# Drags the selection from the middle of cell $1,$2 to the left edge of cell
# $3,$4, in steps as a hand moves (see journey_clipboard_test.sh for the
# pauses).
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

# Overwrite: "x" in line mode over the e of "def", "y" in column mode over
# its f. The lines stay.
script="$work/overwrite.gml"
printf 'abc\ndef\nghi' >"$script"
start_program "$script"
press Down Right ctrl+shift+l Insert
type_text 'x'
press ctrl+shift+c
type_text 'y'
close_by_wm
expect_exit_0 "after overwriting in line and column mode"
expect_bytes "$script" 'abc\ndxy\nghi'

# The block bc/jk, moved between f and g; then dropped inside itself at its
# new place, which changes nothing.
script="$work/block.gml"
printf 'abcdefgh\nijklmnop' >"$script"
start_program "$script"
locate_text
press ctrl+shift+c ctrl+Home Right shift+Down shift+Right shift+Right
drag 1 2 1 7
drag 1 5 2 6
screenshot journey_selection_modes_block
close_by_wm
expect_exit_0 "after dragging a column block"
expect_bytes "$script" 'adefbcgh\nilmnjkop'

# "!" typed, then "alpha" copied behind it with a Ctrl-drop: one Undo takes
# back the copy alone.
script="$work/drop_undo.gml"
printf 'alpha beta' >"$script"
start_program "$script"
locate_text
press End
type_text '!'
double_click 1 2
xdotool keydown ctrl
drag 1 2 1 12
xdotool keyup ctrl
press ctrl+z
close_by_wm
expect_exit_0 "after undoing a drop"
expect_bytes "$script" 'alpha beta!'

# Select all in column mode, copied and pasted under the text: every
# character, though the last line is the shortest.
script="$work/select_all.gml"
printf 'ab\ncdef\ng' >"$script"
start_program "$script"
press ctrl+shift+c ctrl+a ctrl+c ctrl+shift+n ctrl+End Return ctrl+v
close_by_wm
expect_exit_0 "after copying the whole text in column mode"
expect_bytes "$script" 'ab\ncdef\ng\nab\ncdef\ng'

# Lines 1 and 2 indented, the indent undone and redone, and indented again.
script="$work/indent.gml"
printf 'a\nb\nc' >"$script"
start_program "$script"
press ctrl+Home shift+Down shift+Right ctrl+shift+i ctrl+z ctrl+shift+z ctrl+shift+i
close_by_wm
expect_exit_0 "after indenting, undo, redo and indenting again"
expect_bytes "$script" '                a\n                b\nc'

# The block bc/gh selected from its bottom right corner up, deleted and
# undone: it is selected again with the caret at its end, its bottom right,
# so Shift+Right widens it by a column and Delete takes bcd/ghi.
script="$work/column_undo.gml"
printf 'abcde\nfghij' >"$script"
start_program "$script"
press ctrl+shift+c ctrl+Home Down Right Right Right shift+Up shift+Left shift+Left Delete ctrl+z shift+Right Delete
close_by_wm
expect_exit_0 "after undoing a deleted column block"
expect_bytes "$script" 'ae\nfj'
echo PASS
