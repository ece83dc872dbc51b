#!/usr/bin/env bash
# Find and replace as a user meets them, in the real program: Ctrl+H opens
# "Find and Replace" with the word at the caret, Replace All replaces every
# match in one step that one Ctrl+Z takes back, F3 finds on from the caret,
# Ctrl+L goes to a line; the bytes on disk after the close tell.
#
# Usage: journey_find_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/find.gml"
printf 'hp = hp - 1;\r\nif (hp < 0) hp = 0;\r\nshow(hp);' >"$script"
start_program "$script"

# Ctrl+H on "hp": the window opens with it; the replacement typed, Replace
# All (Alt+A), Escape back to the editor.
press ctrl+h
find=$(wait_window '^Find and Replace$') || fail "Ctrl+H opened no \"Find and Replace\" window"
wait_focus "$find"
press alt+p
type_text 'health'
press alt+a
sleep 0.3
screenshot journey_find
press Escape
wait_gone "$find" || fail "Escape did not close the window"
wait_focus "$main"

# The editor has the keyboard again: one Undo takes the whole run back, one
# Redo does it again; then "x" typed where the caret stands after the last
# replacement.
press ctrl+z ctrl+shift+z
type_text 'x'

# Ctrl+L, 2, Enter: the caret at the start of line 2, where "y" goes.
press ctrl+l
line=$(wait_window '^Go to Line$') || fail "Ctrl+L opened no \"Go to Line\" window"
wait_focus "$line"
type_text '2'
press Return
wait_gone "$line" || fail "Enter did not close \"Go to Line\""
wait_focus "$main"
type_text 'y'

# F3 with "hp" gone finds nothing and moves nothing. Then "health" to
# find, Escape, and F3 finds the next one from the caret: typing replaces it.
press F3
press ctrl+h
find=$(wait_window '^Find and Replace$') || fail "Ctrl+H did not open the window again"
wait_focus "$find"
type_text 'health'
press Escape
wait_gone "$find" || fail "Escape did not close the window"
wait_focus "$main"
press F3
type_text 'z'

close_by_wm
expect_exit_0 "after find and replace"
expect_bytes "$script" 'health = health - 1;\r\nyif (z < 0) health = 0;\r\nshow(healthx);'
echo PASS
