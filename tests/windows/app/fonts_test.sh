#!/usr/bin/env bash
# The Windows program asks Windows for the fonts by the names the windows'
# descriptions give, under Wine: "Courier New" 13 pixels high for the
# editor and 11 for its gutter, "MS Sans Serif" 11 pixels high for the
# window and the completion popup's entries, bold for the popup's title, and
# 12 pixels bold for the "Applies to:" label. Wine's trace of the fonts the
# program creates (WINEDEBUG=+font) tells the names and heights asked for,
# whatever the prefix then draws them with.
#
# Usage: fonts_test.sh ZIP HELPERS SCREENSHOTS
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$@"

printf 'a = 1;\r\nb = 2;' >"$WINEPREFIX/drive_c/fonts.gml"
WINEDEBUG=-all,+font wine "$editor_dir/scrivelle.exe" 'C:\fonts.gml' >"$work/fonts.log" 2>&1 &
editor_wine=$!
pids+=("$editor_wine")
wait_program "the fonts"
press ctrl+End Return
type_text 'dr'
popup=$(wait_popup) || fail "no completion popup after \"dr\""
screenshot windows_fonts
press Escape
wait_gone "$popup" || fail "Escape left the popup open"
close_by_wm
status=0
wait "$editor_wine" || status=$?
[ "$status" = 0 ] || fail "exit status $status"

# The fonts made: "NtGdiHfontCreate (HEIGHT WIDTH ...) L"NAME" [Bold]".
asked() { grep -q "NtGdiHfontCreate (-$1 [^)]*) L\"$2\"$3" "$work/fonts.log"; }
asked 13 'Courier New' '' || fail "the editor did not ask for \"Courier New\" 13 pixels high"
asked 11 'Courier New' '' || fail "the gutter did not ask for \"Courier New\" 11 pixels high"
asked 11 'MS Sans Serif' '' || fail "the window did not ask for \"MS Sans Serif\" 11 pixels high"
asked 11 'MS Sans Serif' ' Bold' || fail "the popup's title did not ask for \"MS Sans Serif\" 11 pixels high, bold"
asked 12 'MS Sans Serif' ' Bold' || fail "the \"Applies to:\" label did not ask for \"MS Sans Serif\" 12 pixels high, bold"
echo PASS
