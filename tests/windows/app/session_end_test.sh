#!/usr/bin/env bash
# The end of the Windows session while the Windows program is open, under
# Wine, as the close: WM_QUERYENDSESSION and WM_ENDSESSION from a helper
# that ends the process the moment WM_ENDSESSION has returned, as Windows
# does, and Wine's own end of the session (wineboot --end-session). The
# typed text is in the script by then. A script another program changed
# meanwhile is left as it is, the text goes to a copy beside it and the
# program ends with status 1, as at SIGTERM on Linux; so does the text of
# a script that cannot be written (another program holds it without
# sharing).
#
# Usage: session_end_test.sh ZIP HELPERS SCREENSHOTS
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$@"

# end_session [keep]: the helper's session end to the main window; prints
# the window's answer.
end_session() {
    local answer="$work/answer"
    rm -f "$answer"
    wine "$helpers/session_end.exe" "Scrivelle v 1.2" "$(windows_path "$answer")" "$@" ||
        fail "the helper found no main window"
    cat "$answer"
}

# 1. Typed, then the session ends: the text is on the disk before the
#    process is ended.
start_host 'scr_end.gml'
wait_program "the session's end"
type_text 'x'
script=$(script_file)
[ "$(end_session)" = agreed ] || fail "the program refused the end of the session"
expect_bytes "$script" 'xa = 1;\r\nb = 2;'
for _ in $(seq 100); do host_waiting || break; sleep 0.1; done
host_waiting && fail "the host still waits after the end of the session"
expect_bytes "$reports/read-back" 'xa = 1;\r\nb = 2;'

# 2. Another program changed the script meanwhile: it stays as that program
#    left it; the text is in a copy beside it; status 1.
start_host 'scr_changed.gml'
wait_program "a changed script"
type_text 'y'
script=$(script_file)
printf 'their text' >"$script"
[ "$(end_session keep)" = agreed ] || fail "the program refused the end of the session (changed script)"
expect_host_done 1 'their text' "a changed script"
copies=("$script".unsaved-*)
[ ${#copies[@]} = 1 ] && [ -f "${copies[0]}" ] || fail "no copy of the text beside the changed script: ${copies[*]}"
expect_bytes "${copies[0]}" 'ya = 1;\r\nb = 2;'

# 3. The script held by another program without sharing: it cannot be
#    written, so the text goes to a copy beside it, the end of the session
#    goes on and the program ends with status 1; the script is as it was.
start_host 'scr_held.gml'
wait_program "a held script"
type_text 'z'
script=$(script_file)
held="$work/held"
mkdir -p "$held"
wine "$helpers/hold.exe" "$(cat "$reports/script")" "$(windows_path "$held")" >>"$work/hold.log" 2>&1 &
pids+=($!)
wait_first file_there "$held/held" >/dev/null || fail "the other program could not hold the script"
[ "$(end_session keep)" = agreed ] || fail "the program refused the end of the session (held script)"
for _ in $(seq 200); do host_waiting || break; sleep 0.1; done
host_waiting && fail "the host is still waiting (a held script)"
[ "$(tr -d '\n' <"$reports/status")" = 1 ] || fail "exit status $(cat "$reports/status"), expected 1 (a held script)"
touch "$held/release"
wait_first file_there "$held/released" >/dev/null || fail "the other program did not let go"
expect_bytes "$script" 'a = 1;\r\nb = 2;'
copies=("$script".unsaved-*)
[ ${#copies[@]} = 1 ] && [ -f "${copies[0]}" ] || fail "no copy of the text beside the held script: ${copies[*]}"
expect_bytes "${copies[0]}" 'za = 1;\r\nb = 2;'

# 4. Wine's own end of the session.
start_host 'scr_wine_end.gml'
wait_program "Wine's end of the session"
type_text 'w'
wine wineboot --end-session >"$work/wineboot-end.log" 2>&1 || fail "wineboot --end-session: $(tail -3 "$work/wineboot-end.log")"
expect_host_done 0 'wa = 1;\r\nb = 2;' "Wine's end of the session"
echo PASS
