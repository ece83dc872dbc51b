#!/usr/bin/env bash
# The display goes away under the program (the X server is killed, as when
# the session crashes): the text typed is written back and the program ends
# with status 0, also while a dialog of its own is open. Where the script
# may not or cannot get the text (another program changed it, its write
# fails) and, without a script path, whenever something was typed, the text
# goes to a copy that standard error names, and the status is 1.
# Each case runs on an X server of its own, which it kills.
#
# Usage: display_loss_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

# Kills the X server outright and clears what it leaves behind.
lose_display() {
    kill -KILL "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    rm -f "/tmp/.X$display-lock" "/tmp/.X11-unix/X$display"
}

# 1. Unsaved typing: written back, status 0.
script="$work/typed.gml"
printf 'a = 1;\r\nb = 2;' >"$script"
start_program "$script"
type_text 'x'
press ctrl+End
type_text ' // end'
lose_display
wait_for_end "without its display"
[ "$status" = 0 ] || fail "exit status $status after the display was lost"
expect_bytes "$script" 'xa = 1;\r\nb = 2; // end'

# 2. The display goes while a file dialog of the program is open: the text
#    is written back all the same, and the dialog writes nothing.
start_display
script="$work/dialog.gml"
printf 'abc' >"$script"
start_program "$script"
type_text 'Q'
xdotool mousemove --window "$main" 35 12 click 1 # the File button
wait_menu >/dev/null || fail "the File menu did not open"
xdotool key a # "Save to file..."
wait_window '^Save As$' >/dev/null || fail "no save dialog"
lose_display
wait_for_end "without its display"
[ "$status" = 0 ] || fail "exit status $status with a dialog open"
expect_bytes "$script" 'Qabc'
[ "$(ls "$work")" = "$(ls "$work" | grep -v '\.txt$')" ] || fail "the dialog wrote $(ls "$work"/*.txt)"

# 3. A close found the script replaced by a folder and asks whether to
#    write over it; the question is still open when the display goes. Nobody
#    can answer: the folder is left as it is, the text goes to a copy beside
#    it, the status is 1 and standard error names the copy.
start_display
script="$work/taken.gml"
printf 'old' >"$script"
start_program "$script"
type_text 'k'
rm "$script"
mkdir "$script"
close_by_wm
wait_failure_box >/dev/null || fail "no question after the close"
lose_display
wait_for_end "without its display"
[ "$status" = 1 ] || fail "exit status $status with the script changed by another program"
copy=$(copy_of "$script" "$app")
grep -qF "The script \"$script\" was not written: another program changed it since it was opened. The text is in \"$copy\"." \
    "$work/program.log" || fail "standard error holds: $(cat "$work/program.log")"
[ -d "$script" ] && [ -z "$(ls -A "$script")" ] || fail "the folder was changed"
expect_bytes "$copy" 'kold'

# 4. Where the script cannot get the text, it goes to a copy as for a
#    changed script: the script's folder does not exist (its load failed
#    at the start), and the write fails as the display goes. And without a
#    script path, what was typed goes to a copy named after the start. The
#    copies go to the state folder of a user of the test's own (no folder
#    beside the script takes them), which needs root.
if make_tester; then
    for case in 'missing folder' 'no script path'; do
        start_display
        if [ "$case" = 'missing folder' ]; then
            script="$work/no such folder/lost.gml"
            launch_program "$script" "${as_tester[@]}"
        else
            launch_program '' "${as_tester[@]}"
        fi
        box=$(wait_failure_box) || fail "no failure box at the start ($case)"
        dismiss_failure_box "$box"
        wait_main_window
        type_text 'lost'
        lose_display
        wait_for_end "without its display ($case)"
        [ "$status" = 1 ] || fail "exit status $status without the script written ($case)"
        if [ "$case" = 'missing folder' ]; then
            copy=$(copy_of "$script" "$app" "$tester_state")
            said="The script \"$script\" was not written: Cannot create file \"$script\". No such file or directory. The text is in \"$copy\"."
        else
            copy=$(loose_copy_of "$app" "$tester_state")
            said="The text was not written: there is no script path. The text is in \"$copy\"."
        fi
        expect_bytes "$copy" 'lost'
        grep -qF "$said" "$work/program.log" || fail "standard error holds: $(cat "$work/program.log")"
    done
else
    skip_part "copies to the state folder of a user of the test's own (needs root)"
fi

pass_or_skip
