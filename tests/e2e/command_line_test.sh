#!/usr/bin/env bash
# The command line is the program's own: argument 1 is the script path
# whatever it looks like, later arguments are ignored, none of them reaches
# Qt as one of its options, and an empty argument does not count.
#
# Usage: command_line_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

folder="$work/scripts"
mkdir "$folder"
cd "$folder"

# Runs the program in $folder with the arguments given, types Z at the
# start of the text and closes the window; the close must succeed.
edit_with() {
    "$program" "$@" >"$work/program.log" 2>&1 &
    app=$!
    pids+=("$app")
    wait_main_window # also fails when a failure box came first
    xdotool mousemove 0 767 # no button under the pointer for the pictures
    type_text 'Z'
    if [ -n "${shot:-}" ]; then
        # The command bar drawn again without the pointer over it.
        wait_still -window "$main" -crop 690x50+0+0
        import -window "$main" -crop 690x50+0+0 "$work/$shot.png"
    fi
    close_by_wm
    expect_exit_0 "$*"
}

# Words that Qt takes as its options, given as argument 1: each is the
# script's name.
for option in -style -reverse -qwindowtitle -platform; do
    printf 'script' >"./$option"
    printf 'other' >s.gml
    edit_with "$option" s.gml
    expect_bytes "./$option" 'Zscript'
    expect_bytes s.gml 'other'
    rm "./$option"
done

# An empty argument does not count: the next one is the script.
printf 'abc' >s.gml
shot=plain edit_with "" s.gml
expect_bytes s.gml 'Zabc'
printf 'abc' >s.gml
edit_with "" "" s.gml t.gml
expect_bytes s.gml 'Zabc'
[ ! -e t.gml ] || fail "a later argument was written"

# Options after the script are ignored too: the title stays the program's
# (wait_main_window looks for it) and the window is not mirrored, so its
# command bar looks as in the plain run.
shot=options edit_with s.gml -reverse -qwindowtitle X
expect_bytes s.gml 'ZZabc'
[ "$(compare -metric AE "$work/plain.png" "$work/options.png" /dev/null 2>&1)" = 0 ] ||
    fail "the command bar differs with -reverse after the script"

echo PASS
