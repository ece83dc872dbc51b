#!/usr/bin/env bash
# Undo and redo as a user meets them, in the real program: Ctrl+Z takes back
# a run of typing up to the last caret key, Ctrl+Shift+Z does it again; the
# block indent (Ctrl+Shift+I) and unindent (Ctrl+Shift+U) of the selected
# lines are each one step that never joins its neighbours. Taking back the
# edit after a caret key leaves that key's break in place, so what is typed
# next is a run of its own.
#
# Usage: journey_undo_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/undo.gml"
printf 'a;\nb;\nc;' >"$script"
start_program "$script"

# "123", Left, "4": two runs. Two Undos take back both, one Redo brings the
# first run back.
press ctrl+End
type_text '123'
press Left
type_text '4'
press ctrl+z ctrl+z ctrl+shift+z

# Lines 1 and 2 selected (the selection ends at column 1 of line 3, which
# is left alone): indent twice, unindent once, then two Undos take back the
# unindent and the second indent, one each.
select_two_lines() { press ctrl+Home shift+Down shift+Down; }
select_two_lines
press ctrl+shift+i
select_two_lines
press ctrl+shift+i
select_two_lines
press ctrl+shift+u
press ctrl+z ctrl+z
screenshot journey_undo

close_by_wm
expect_exit_0 "after undo and redo"
expect_bytes "$script" '        a;\n        b;\nc;123'

# On "ab": "12", Left, "3", Undo, "4", Undo. The first Undo takes back the
# "3" alone, the second the "4" alone: "12" stays.
script="$work/break.gml"
printf 'ab' >"$script"
start_program "$script"
type_text '12'
press Left
type_text '3'
press ctrl+z
type_text '4'
press ctrl+z
close_by_wm
expect_exit_0 "after undoing past a caret key"
expect_bytes "$script" '12ab'
echo PASS
