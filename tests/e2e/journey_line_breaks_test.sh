#!/usr/bin/env bash
# A user edits a script in each line-break style and closes the window: new
# lines get the file's own break, a final break survives as the empty last
# line, and a file that mixes breaks comes back with CR LF throughout.
#
# Usage: journey_line_breaks_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

# name | file's break | break written back
cases=(
    'crlf|\r\n|\r\n'
    'lf|\n|\n'
    'cr|\r|\r'
    'mixed|\n|\r\n'
)
for c in "${cases[@]}"; do
    IFS='|' read -r name brk out <<<"$c"
    script="$work/$name.gml"
    if [ "$name" = mixed ]; then
        printf 'a = 1;\r\nb = 2;\n' >"$script"
    else
        printf "a = 1;${brk}b = 2;${brk}" >"$script"
    fi
    start_program "$script"
    # A line after the first; then, on the empty last line, one more line
    # ending with a break of its own.
    press End Return
    type_text 'x'
    press ctrl+End
    type_text 'c = 3;'
    press Return
    screenshot "journey_line_breaks_$name"
    close_by_wm
    expect_exit_0 "$name"
    expect_bytes "$script" "a = 1;${out}x${out}b = 2;${out}c = 3;${out}"
done
echo PASS
