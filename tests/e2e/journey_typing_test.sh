#!/usr/bin/env bash
# The keys a user types most, in the real program: Ctrl+Y removes a line
# (and only empties the last one), End stops after the last non-blank and
# then goes to the real end, Enter carries the indent over (a tab stays a
# tab at a line's end, a split line gets blanks, an empty line only moves
# the caret), and Backspace at the end of an indent steps back to the
# indent of a line above. Ctrl+Down and Ctrl+Up in a script shorter than
# the window scroll nothing and leave the caret where it is.
#
# Usage: journey_typing_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/typing.gml"
printf 'if (a) {\n// drop me\n    b = 1;\n        c = 2;   \n}\n\tt = 0;' >"$script"
start_program "$script"

# Ctrl+Y removes line 2; the caret stays on line 2, now "    b = 1;".
press ctrl+Home Down ctrl+y
# End goes after "c = 2;"; once there, End goes past the trailing blanks.
press Down End
type_text '!'
press End
type_text '#'
# Enter copies the 8 blanks; Backspace steps back to line 2's 4, then, on
# the next line, to line 1's none.
press Return BackSpace
type_text 'd;'
press Return BackSpace
type_text 'e;'
# Enter at the end of a tab-indented line copies the tab; Enter inside it
# starts the new line with blanks as wide as the tab.
press Down Down End Return
type_text 'u;'
press Left Return
# Enter's copied blanks go with Ctrl+Y on the last line, which empties it;
# Enter on that empty line moves the caret under line 9's indent without
# writing blanks, and the typed "z" pads the line up to the caret.
press End Return ctrl+y Return
type_text 'z'
screenshot journey_typing

close_by_wm
expect_exit_0 "after typing"
expect_bytes "$script" 'if (a) {\n    b = 1;\n        c = 2;!   #\n    d;\ne;\n}\n\tt = 0;\n\tu\n        ;\n\n        z'

script="$work/scroll.gml"
printf 'a\r\nb\r\nc' >"$script"
start_program "$script"
press ctrl+Down
type_text '1'
press ctrl+Up
type_text '2'
close_by_wm
expect_exit_0 "after Ctrl+Down and Ctrl+Up"
expect_bytes "$script" '12a\r\nb\r\nc'
echo PASS
