#!/usr/bin/env bash
# The file commands of the Windows program through the system's common
# dialogs, under Wine: "Save to file..." with a name typed in a folder of a
# Cyrillic name writes that name with ".txt" appended once (the dialog adds
# no extension of its own), a second save offers the same name and replaces
# the file without a question, "Import GML" loads a file of a Cyrillic name,
# and the close then writes the imported text to the script the host gave.
# The program leaves nothing of its own in the registry (Qt's file dialogs
# would keep their history there).
#
# Usage: file_commands_test.sh ZIP HELPERS SCREENSHOTS
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$@"

games="$WINEPREFIX/drive_c/Мои игры"
mkdir -p "$games"
printf 'imported = 1;\nsecond line' >"$games/Импорт врага.gml"

# Opens the File menu and chooses the item with the access letter $1; waits
# for the dialog titled $2 and puts $3 into its name field (nothing: keeps
# the name it offers), then Return. The name is pasted, as a user may copy
# it from elsewhere: keys typed one by one cannot be relied on for letters
# that the keyboard has not.
file_command() {
    if [ -n "$3" ]; then
        printf '%s' "$3" >"$work/name"
        wine "$helpers/clipboard.exe" put-text "$(windows_path "$work/name")" || fail "the clipboard could not be written"
    fi
    xdotool mousemove --window "$main" 35 12 click 1 # the File button
    wait_popup >/dev/null || fail "the File menu did not open"
    xdotool key "$1"
    local dialog
    dialog=$(wait_window "$2") || fail "no dialog \"$2\""
    activate "$dialog"
    if [ -n "$3" ]; then
        xdotool key ctrl+a ctrl+v
    fi
    screenshot "windows_file_commands_${4}"
    xdotool key Return
    wait_gone "$dialog" || fail "the dialog \"$2\" stayed"
    wait_focus "$main"
}

start_host 'scr_files.gml'
wait_program "the file commands"
type_text 'x'
file_command a '^Save As$' 'C:\Мои игры\Заметки' save
wait_bytes "$games/Заметки.txt" 'xa = 1;\r\nb = 2;'
[ ! -e "$games/Заметки.txt.txt" ] || fail "the dialog added an extension of its own"

# The same dialog again offers the name chosen last; the file is replaced.
press ctrl+End
type_text ' // more'
file_command a '^Save As$' '' save_again
wait_bytes "$games/Заметки.txt" 'xa = 1;\r\nb = 2; // more'

file_command i '^Open$' 'C:\Мои игры\Импорт врага.gml' import
close_by_wm
expect_host_done 0 'imported = 1;\nsecond line' "after the import"
expect_bytes "$games/Импорт врага.gml" 'imported = 1;\nsecond line'

# The system's dialogs keep the folders they showed, for every program, in
# the shell's keys (Explorer); nothing else may have come.
added=$(registry_added | grep -v -e '\\\\Explorer\\\\' -e '\\\\Explorer\]' || true)
[ -z "$added" ] || fail "the program left keys in the registry: $added"
echo PASS
