#!/usr/bin/env bash
# A script that another Windows program holds open without sharing it,
# under Wine. Held at the close: the close shows its failure box, the script
# stays as it was, nothing of the save is left beside it, the window keeps
# its text; once the other program lets go, the next close writes it. Held
# at the start: the load's failure box, and a close with nothing typed
# leaves the script alone (status 1); with something typed, the close's
# failure box says the script could not be read, and the text can still be
# saved elsewhere.
#
# Usage: held_script_test.sh ZIP HELPERS SCREENSHOTS
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$@"

# hold: another program holds the script the host named; $held is its
# report folder.
hold() {
    held=$(mktemp -d "$work/held.XXXXXX")
    wine "$helpers/hold.exe" "$(cat "$reports/script")" "$(windows_path "$held")" >>"$work/hold.log" 2>&1 &
    pids+=($!)
    wait_first file_there "$held/held" >/dev/null || fail "the other program could not hold the script"
}
let_go() {
    touch "$held/release"
    wait_first file_there "$held/released" >/dev/null || fail "the other program did not let go"
}

# 1. Held at the close.
start_host 'scr_held.gml'
wait_program "held at the close"
type_text 'x'
script=$(script_file)
hold
close_by_wm
box=$(wait_box) || fail "no failure box when the close could not write the held script"
screenshot windows_held_script_close
expect_bytes "$script" 'a = 1;\r\nb = 2;'
[ "$(ls -A "$(dirname "$script")")" = "$(basename "$script")" ] ||
    fail "the failed save left files beside the script: $(ls -A "$(dirname "$script")")"
answer_box "$box" "the held script's failure"
expect_still_open "after the failed close"
host_waiting || fail "the host stopped waiting after the failed close"
let_go
press ctrl+End
type_text ';'
close_by_wm
expect_host_done 0 'xa = 1;\r\nb = 2;;' "held at the close, let go"

# 2. Held at the start. The editor is started on it directly (a host would
#    have let go of its script before it starts the editor).
folder="$WINEPREFIX/drive_c/held"
mkdir -p "$folder"
start_held() {
    printf 'kept = 1;' >"$folder/$1"
    reports=$(mktemp -d "$work/reports.XXXXXX")
    printf 'C:\\held\\%s' "$1" >"$reports/script"
    hold
    wine "$editor_dir/scrivelle.exe" "C:\\held\\$1" >>"$work/editor.log" 2>&1 &
    editor_wine=$!
    pids+=("$editor_wine")
    box=$(wait_box) || fail "no failure box for a script held at the start ($1)"
    answer_box "$box" "the load's failure ($1)"
    wait_program "held at the start ($1)"
}

# Nothing typed: the close leaves the script alone and the program ends
# with status 1.
start_held 'scr_untouched.gml'
close_by_wm
status=0
wait "$editor_wine" || status=$?
[ "$status" = 1 ] || fail "exit status $status after closing a script that could not be read, expected 1"
let_go
expect_bytes "$folder/scr_untouched.gml" 'kept = 1;'

# Typed: the close's failure box, the window stays, also once the other
# program has let go; the text goes to another file through "Save to
# file...", and the script is as it was.
start_held 'scr_typed.gml'
type_text 'typed'
close_by_wm
box=$(wait_box) || fail "no failure box when closing a script that could not be read"
screenshot windows_held_script_start
answer_box "$box" "the close of an unread script"
let_go
close_by_wm
box=$(wait_box) || fail "no failure box at the second close of an unread script"
answer_box "$box" "the second close of an unread script"
expect_still_open "after closing an unread script"
xdotool mousemove --window "$main" 35 12 click 1 # the File button
wait_popup >/dev/null || fail "the File menu did not open"
xdotool key a # "Save to file..."
dialog=$(wait_window '^Save As$') || fail "no save dialog"
activate "$dialog"
xdotool type --delay 20 'C:\held\rescued'
xdotool key Return
wait_bytes "$folder/rescued.txt" 'typed'
expect_bytes "$folder/scr_typed.gml" 'kept = 1;'
echo PASS
