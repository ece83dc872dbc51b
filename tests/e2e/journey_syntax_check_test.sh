#!/usr/bin/env bash
# The syntax check as a user meets it in the real program: a typo gets a red
# mark in the gutter of the error's line a moment after the keystroke, F9
# takes the caret there (and shows the message in a tip; the screenshot
# shows it), and mending the typo takes the mark away again.
#
# Usage: journey_syntax_check_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/check.gml"
printf 'x = 1\ny = 2\nz = 3' >"$script"
start_program "$script"
locate_text

# Red pixels in the gutter beside LINE (view at the top).
red_in_gutter() {
    local y=$((text_y + ($1 - 1) * cell_h))
    import -window root -crop "36x${cell_h}+$((text_x - 40))+$y" -depth 8 txt:- 2>/dev/null |
        awk -F'#' 'function digit(c) { return index("0123456789ABCDEF", c) - 1 }
                   function hex(s) { return digit(substr(s, 1, 1)) * 16 + digit(substr(s, 2, 1)) }
                   NR > 1 { r = hex(substr($2, 1, 2)); g = hex(substr($2, 3, 2)); b = hex(substr($2, 5, 2));
                            if (r > 180 && g < 90 && b < 90) n++ }
                   END { print n + 0 }'
}
# Prints "yes" once LINE's gutter is marked (for wait_first).
marked() { [ "$(red_in_gutter "$1")" -lt 20 ] || echo yes; }
unmarked() { [ "$(red_in_gutter "$1")" -gt 0 ] || echo yes; }

sleep 0.5 # the first check of the valid script
for line in 1 2 3; do
    [ "$(red_in_gutter $line)" = 0 ] || fail "line $line is marked in a valid script"
done

# ")" in front of line 2 starts no statement.
press ctrl+Home Down
type_text ')'
wait_first marked 2 >/dev/null || fail "no mark beside line 2 after the typo"
[ "$(red_in_gutter 1)" = 0 ] && [ "$(red_in_gutter 3)" = 0 ] || fail "another line is marked"

# From the end of the text F9 goes round to the error, in front of the ")",
# and shows its message there; Delete there mends the typo, which takes the
# mark away.
press ctrl+End F9
screenshot journey_syntax_check
press Delete
wait_first unmarked 2 >/dev/null || fail "the mark stayed: F9 did not go to the error"

close_by_wm
expect_exit_0 "after the syntax check"
expect_bytes "$script" 'x = 1\ny = 2\nz = 3'
echo PASS
