#!/usr/bin/env bash
# Nothing is kept between runs: a run that uses a file dialog writes nothing
# into the user's home or configuration folder, and a Qt settings file
# planted there (a dialog history) is not read.
#
# Usage: no_stored_settings_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

# A home of the program's own (the window manager keeps its log in the
# harness's).
export HOME="$work/user" XDG_CONFIG_HOME="$work/config"
folder="$work/cwd"
planted="$work/planted"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$folder" "$planted"
cd "$folder"

# Every file under the home and configuration folders, with its digest.
stored() { find "$HOME" "$XDG_CONFIG_HOME" -type f -exec md5sum {} + | sort; }

# Starts the program, saves the text to the bare name $1 with "Save to
# file..." and closes the window.
save_to_bare_name() {
    printf 'abc' >s.gml
    start_program s.gml
    xdotool mousemove --window "$main" 35 12 click 1 # the File button
    wait_menu >/dev/null || fail "the File menu did not open"
    xdotool key a # "Save to file..."
    local dialog
    dialog=$(wait_window '^Save As$') || fail "no save dialog"
    activate "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
    wait_gone "$dialog" || fail "the save dialog stayed"
    close_by_wm
    expect_exit_0 "after saving $1"
}

# 1. Nothing there before: the run leaves nothing behind.
before=$(stored)
save_to_bare_name fresh
expect_bytes "$folder/fresh.txt" 'abc'
[ "$(stored)" = "$before" ] || fail "the run left: $(stored)"

# 2. A settings file planted there is not even opened: it is a named pipe
#    with a history at its other end, whose writer any reader would let go
#    (and a program that opens it waits there, its window never showing).
conf="$XDG_CONFIG_HOME/QtProject.conf"
mkfifo "$conf"
(
    exec 3>"$conf"
    printf '[FileDialog]\nhistory=file://%s\nlastVisited=file://%s\n' "$planted" "$planted" >&3
) &
writer=$!
pids+=("$writer")
before=$(stored)
save_to_bare_name second
expect_bytes "$folder/second.txt" 'abc'
kill -0 "$writer" 2>/dev/null || fail "the planted settings file was read"
[ -p "$conf" ] || fail "the planted settings file was replaced"
[ "$(stored)" = "$before" ] || fail "the run changed: $(stored)"

echo PASS
