#!/usr/bin/env bash
# Find and replace within a selection, as a user meets it in the real
# program: two lines selected with Shift+Down, Ctrl+H opens "Find and
# Replace" with "In selection" ticked; typing the search text selects its
# first match, the status line counts the matches and every match inside the
# selection gets a soft background (those outside it none); Replace All
# replaces within the selection only, one Ctrl+Z takes it back and
# Ctrl+Shift+Z does it again; then "^" in regular-expression mode comments
# the two lines and leaves the line after them, where the selection ends at
# column 1, alone. The bytes on disk after the close tell.
#
# Usage: journey_find_in_selection_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/selection.gml"
printf 'hp = 10;\r\nif (hp > 0) hp -= 1;\r\nshow(hp);\r\nhp = 0;' >"$script"
start_program "$script"
locate_text

# The colour of the bottom row of the cell of LINE, COL (below the glyphs
# of letters without descenders): red green blue, 0 to 255.
cell_colour() {
    local x=$((text_x + ($2 - 1) * cell_w + cell_w / 2)) y=$((text_y + $1 * cell_h - 1))
    import -window root -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
        awk -F'#' 'function digit(c) { return index("0123456789ABCDEF", c) - 1 }
                   function hex(s) { return digit(substr(s, 1, 1)) * 16 + digit(substr(s, 2, 1)) }
                   NR > 1 { print hex(substr($2, 1, 2)), hex(substr($2, 3, 2)), hex(substr($2, 5, 2)) }'
}
# Prints "yes" when the cell has the soft (yellow) background of a match.
highlighted() {
    local r g b
    read -r r g b < <(cell_colour "$1" "$2")
    [ "$r" -gt 230 ] && [ "$b" -lt 215 ] && echo yes || true
}
plain_cell() {
    local r g b
    read -r r g b < <(cell_colour "$1" "$2")
    [ "$r" -gt 240 ] && [ "$g" -gt 240 ] && [ "$b" -gt 240 ] && echo yes || true
}

# Lines 2 and 3 selected, down to column 1 of line 4.
press ctrl+Home Down shift+Down shift+Down
press ctrl+h
find=$(wait_window '^Find and Replace$') || fail "Ctrl+H opened no \"Find and Replace\" window"
wait_focus "$find"

# "hp" typed over the word at the caret: its first match in the selection is
# selected; the other two inside the selection get the background, the two
# outside it none.
type_text 'hp'
wait_first highlighted 3 6 >/dev/null || fail "the match of line 3 has no background"
[ -n "$(highlighted 2 13)" ] || fail "the second match of line 2 has no background"
[ -n "$(plain_cell 1 1)" ] || fail "a match outside the selection has a background"
[ -n "$(plain_cell 4 1)" ] || fail "the match of line 4, below the selection, has a background"
screenshot journey_find_in_selection_count

# Replace All within the selection.
press alt+p
type_text 'health'
press alt+a
sleep 0.3
screenshot journey_find_in_selection_replaced
press Escape
wait_gone "$find" || fail "Escape did not close the window"
wait_focus "$main"

# One Undo takes the run back, one Redo does it again.
press ctrl+z ctrl+shift+z

# The same two lines, "^" to "// " as a regular expression (Alt+X, and Alt+N
# back to the box): the line where the selection ends at column 1 keeps its
# start.
press ctrl+Home Down shift+Down shift+Down
press ctrl+h
find=$(wait_window '^Find and Replace$') || fail "Ctrl+H did not open the window again"
wait_focus "$find"
press alt+x
sleep 0.3
press alt+n
type_text '^'
press alt+p
type_text '// '
press alt+a
sleep 0.3
press Escape
wait_gone "$find" || fail "Escape did not close the window"
wait_focus "$main"

close_by_wm
expect_exit_0 "after replacing within a selection"
expect_bytes "$script" 'hp = 10;\r\n// if (health > 0) health -= 1;\r\n// show(health);\r\nhp = 0;'
echo PASS
