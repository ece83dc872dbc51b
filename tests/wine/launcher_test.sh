#!/usr/bin/env bash
# The edit cycle with a Windows host under Wine, on a real X server: a
# stand-in host starts the launcher scrivelle.exe with a Windows path, the
# launcher starts the real program, the test types into its window and
# closes it, and the host must have waited all the while and read back the
# edited bytes. Also: a launcher without its program shows a message box
# and touches nothing; a program killed from outside ends the host's wait;
# the installed tree works the same way.
#
# Usage: launcher_test.sh PROGRAM STAND_IN_HOST BUILD_DIR
set -euo pipefail

. "$(dirname "$0")/../e2e/lib.sh" "$1"
host_exe=$(readlink -f "$2")
build=$(readlink -f "$3")
launcher="$(dirname "$program")/scrivelle.exe"
[ -f "$launcher" ] || fail "no launcher at $launcher"

# A Wine prefix of this run's own, without the prompts to install .NET and
# a browser engine; a UTF-8 locale, as users have.
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
wine wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -5 "$work/wineboot.log")"

original='a = 1;\r\nb = 2;'

# The Windows path under which Wine's Z: drive shows a Unix path.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts the stand-in host on an editor (a Windows program); its reports
# land in a fresh $reports folder.
start_host() {
    local editor=$1
    shift
    reports=$(mktemp -d "$work/reports.XXXXXX")
    wine "$host_exe" "$(windows_path "$editor")" "$(windows_path "$reports")" "$@" >>"$work/host.log" 2>&1 &
    pids+=($!)
}

host_waiting() { [ ! -e "$reports/status" ]; }

# Waits up to 20 s for the host's wait to end; checks its exit status (a
# number, or "nonzero") and the bytes it read back.
expect_host_done() {
    local status=$1 bytes=$2 what=$3
    for _ in $(seq 200); do host_waiting || break; sleep 0.1; done
    host_waiting && fail "the host is still waiting ($what)"
    local got
    got=$(tr -d '\n' <"$reports/status")
    if [ "$status" = nonzero ]; then
        [ "$got" != 0 ] || fail "exit status 0 ($what)"
    else
        [ "$got" = "$status" ] || fail "exit status $got, expected $status ($what)"
    fi
    expect_bytes "$reports/read-back" "$bytes"
}

# Waits for the program's main window, started through the launcher.
wait_program() {
    main=$(wait_window '^Scrivelle v 1\.2$') || fail "the main window did not appear ($1)"
    activate "$main"
    app=$(xdotool getwindowpid "$main")
}

# 1. The edit cycle, with a blank in the name, with the path in capitals and
#    with letters outside ASCII.
for run in 'Script Name.gml' 'Script Name.gml|upper-case' 'Skript Grüße.gml'; do
    name=${run%|*}
    how=${run#"$name"}
    start_host "$launcher" "$name" ${how:+"${how#|}"}
    wait_program "$name"
    type_text 'x'
    press ctrl+End
    type_text ' // end'
    # The host must not stop waiting: a moment for a wrong end of its wait
    # to show.
    sleep 0.5
    host_waiting || fail "the host stopped waiting while the window was open ($name)"
    screenshot "wine_edit_cycle"
    close_by_wm
    expect_host_done 0 'xa = 1;\r\nb = 2; // end' "$name"
    if [ -n "$how" ]; then
        grep -q 'GM_TTT_.*SCRIPT NAME.GML' "$reports/script" || fail "the host did not pass the path in capitals"
    else
        grep -q 'gm_ttt_' "$reports/script" || fail "the host reported no script path"
    fi
done

# 2. A launcher without its program, or with one that may not be run: a
#    message box names it, the host gets a non-zero status, the script
#    stays as it was.
lonely="$work/lonely folder"
mkdir "$lonely"
cp "$launcher" "$lonely/"
for setup in missing not-executable; do
    if [ "$setup" = not-executable ]; then
        printf '#!/bin/sh\n' >"$lonely/scrivelle"
        chmod 644 "$lonely/scrivelle"
    fi
    start_host "$lonely/scrivelle.exe"
    box=$(wait_window '^Scrivelle$') || fail "no message box ($setup)"
    screenshot "wine_launcher_$setup"
    host_waiting || fail "the host stopped waiting while the message box was open ($setup)"
    xdotool windowactivate --sync "$box"
    xdotool key Return
    expect_host_done nonzero "$original" "$setup"
done

# 3. The program killed from outside: the host's wait ends with a non-zero
#    status; also when the shell that watched it is killed first.
for victims in program shell-and-program; do
    start_host "$launcher"
    wait_program "$victims"
    type_text 'lost'
    if [ "$victims" = program ]; then
        kill -KILL "$app"
        expect_host_done 137 "$original" "$victims"
    else
        kill -KILL "$(ps -o ppid= -p "$app")" "$app"
        expect_host_done nonzero "$original" "$victims"
    fi
done

# 4. The installed tree: the launcher in lib/scrivelle finds the program in
#    bin/ through the path the installation wrote beside it.
installed="$work/installed"
cmake --install "$build" --prefix "$installed" >"$work/install.log" 2>&1 || fail "install: $(tail -5 "$work/install.log")"
for file in bin/scrivelle lib/scrivelle/scrivelle.exe lib/scrivelle/scrivelle.native \
    share/applications/scrivelle.desktop share/mime/packages/scrivelle-gml.xml \
    share/icons/hicolor/32x32/apps/scrivelle.png; do
    [ -f "$installed/$file" ] || fail "the installed tree lacks $file"
done
start_host "$installed/lib/scrivelle/scrivelle.exe"
wait_program "installed"
type_text 'z'
close_by_wm
expect_host_done 0 'za = 1;\r\nb = 2;' "installed"

echo "PASS"
