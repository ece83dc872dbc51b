#!/usr/bin/env bash
# The edit cycle of the Windows program as a Windows host runs it, under
# Wine: the zip unpacked into a fresh prefix, a stand-in host (a 32-bit
# program, as Game Maker 8 is) writes a script, starts scrivelle.exe with
# the quoted path (CreateProcessW), waits and reads the script back. The
# test types into the window and closes it; the host must have waited all
# the while, get exit status 0 and read back the edited bytes, in the
# script's own line breaks: for a plain name, for names with blanks and
# Cyrillic, CJK and emoji (in folders of such names), for the path handed
# over in two quoted parts, for CR-only and LF scripts, and for a script
# that did not exist (its failure box first; the close creates it). A
# script that another program changed meanwhile: the close asks whether to
# write over it; No keeps the window and leaves the file, Yes writes. The
# program leaves nothing in the registry.
#
# Usage: edit_cycle_test.sh ZIP HELPERS SCREENSHOTS
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$@"

# NAME|HOW|BYTES READ BACK
cases=(
    'scr_move.gml||xa = 1;\r\nb = 2; // end'
    'Мои скрипты\Скрипт врага.gml||xa = 1;\r\nb = 2; // end'
    'ゲーム\😀 描画.gml||xa = 1;\r\nb = 2; // end'
    'Скрипт врага.gml|split-quotes|xa = 1;\r\nb = 2; // end'
    'scr_cr.gml|cr-only|xa = 1;\rb = 2; // end'
    'scr_lf.gml|lf-only|xa = 1;\nb = 2; // end'
    'scr_new.gml|absent|x // end'
)
first=1
for case in "${cases[@]}"; do
    IFS='|' read -r name how bytes <<<"$case"
    start_host "$name" ${how:+"$how"}
    if [ "$how" = absent ]; then
        # The load's failure box comes before the main window.
        box=$(wait_box) || fail "no failure box for a script that does not exist"
        screenshot windows_edit_cycle_absent
        host_waiting || fail "the host stopped waiting while the failure box was open"
        answer_box "$box" "the load's failure"
    fi
    wait_program "$name"
    type_text 'x'
    press ctrl+End
    type_text ' // end'
    sleep 0.5 # a moment for a wrong end of the host's wait to show
    host_waiting || fail "the host stopped waiting while the window was open ($name)"
    if [ "$first" = 1 ]; then
        screenshot windows_edit_cycle
        first=0
    fi
    close_by_wm
    expect_host_done 0 "$bytes" "$name${how:+, $how}"
    # The host named the script by the path it was handed (UTF-8 in its report).
    grep -q "${name//\\/\\\\}\$" "$reports/script" || fail "the host reported another script: $(cat "$reports/script")"
done

# Changed by another program while the window is open.
start_host 'Скрипт врага.gml'
wait_program "a changed script"
type_text 'x'
script=$(script_file)
printf 'their text' >"$script"
close_by_wm
box=$(wait_box) || fail "no question over a changed script"
screenshot windows_edit_cycle_changed
xdotool windowactivate --sync "$box"
xdotool key n
wait_gone "$box" || fail "No left the question open"
expect_still_open "after No over a changed script"
host_waiting || fail "the host stopped waiting after No"
expect_bytes "$script" 'their text'
close_by_wm
box=$(wait_box) || fail "no question at the second close over a changed script"
xdotool windowactivate --sync "$box"
xdotool key y
expect_host_done 0 'xa = 1;\r\nb = 2;' "a changed script written over"

added=$(registry_added)
[ -z "$added" ] || fail "the program left keys in the registry: $added"
echo PASS
