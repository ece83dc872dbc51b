#!/usr/bin/env bash
# The edit cycle with a Windows host under Wine, on a real X server: a
# stand-in host starts the launcher scrivelle.exe with a Windows path, the
# launcher starts the real program, the test types into its window and
# closes it, and the host must have waited all the while and read back the
# edited bytes. Also: the command line split as the editor splits its own; a
# launcher without its program, or a script on a drive the prefix lacks,
# shows a message box and touches nothing; a program killed from outside
# ends the host's wait; a launcher that is killed, or whose Wine server
# ends, leaves the program working, which says once that the host no longer
# waits and still writes the script at the close; the program's messages
# name the script by its Windows path; the folders of killed launchers do
# not pile up; the installed tree works the same way; the window opens
# maximized or minimized when the host asked the launcher so.
#
# Usage: launcher_test.sh PROGRAM STAND_IN_HOST BUILD_DIR win32|win64
# The last argument is the kind of Wine prefix the journeys run in: Game
# Maker is a 32-bit program, often kept in a 32-bit prefix.
set -euo pipefail

. "$(dirname "$0")/../e2e/lib.sh" "$1"
host_exe=$(readlink -f "$2")
build=$(readlink -f "$3")
arch=$4
launcher="$(dirname "$program")/scrivelle.exe"
[ -f "$launcher" ] || fail "no launcher at $launcher"

# A Wine prefix of this run's own, of the kind asked for, without the
# prompts to install .NET and a browser engine; a UTF-8 locale, as users
# have.
export WINEPREFIX="$work/wine" WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
wine wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -5 "$work/wineboot.log")"
# A 64-bit prefix has a folder for its 32-bit programs; a 32-bit one has not.
case $arch in
win32) [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ] || fail "the prefix is not a 32-bit one" ;;
win64) [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] || fail "the prefix is not a 64-bit one" ;;
*) fail "unknown kind of prefix $arch" ;;
esac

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
# number, "nonzero" or "any": Wine gives a killed process 0) and the bytes
# it read back.
expect_host_done() {
    local status=$1 bytes=$2 what=$3
    for _ in $(seq 200); do host_waiting || break; sleep 0.1; done
    host_waiting && fail "the host is still waiting ($what)"
    local got
    got=$(tr -d '\n' <"$reports/status")
    if [ "$status" = nonzero ]; then
        [ "$got" != 0 ] || fail "exit status 0 ($what)"
    elif [ "$status" != any ]; then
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

# 1. The edit cycle, with a blank in the name, with the path in capitals,
#    with letters outside ASCII, and with the path in two quoted parts.
for run in 'Script Name.gml' 'Script Name.gml|upper-case' 'Skript Grüße.gml' 'Script Name.gml|split-quotes'; do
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
    if [ "$how" = "|upper-case" ]; then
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

# A script on a drive that the prefix does not have: the same box, and the
# host gets status 1.
start_host "$launcher" 'Script Name.gml' missing-drive
box=$(wait_window '^Scrivelle$') || fail "no message box (missing drive)"
grep -q '^Q:' "$reports/script" || fail "the host did not pass a path on drive Q:"
xdotool windowactivate --sync "$box"
xdotool key Return
expect_host_done 1 "$original" "missing drive"

# The launchers' status folders in the prefix's temporary folder.
status_folders() { find "$WINEPREFIX/drive_c" -type d -name 'scrivelle-*' 2>/dev/null || true; }

# The launcher's Linux process as the program was told it ("ID START").
launcher_process() { tr '\0' '\n' <"/proc/$app/environ" | sed -n 's/^SCRIVELLE_LAUNCHER_PROCESS=//p'; }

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

# 4. The launcher gone while the program is open: killed, or its Wine
#    server ended (which ends the host too). The host has read the old
#    script back; the program shows once a box under its title saying so,
#    goes on working and writes the script at the close; the folder of the
#    launcher goes with the program.
for how in killed server-ended; do
    start_host "$launcher"
    wait_program "launcher $how"
    type_text 'k'
    script=$(tr '\0' '\n' <"/proc/$app/cmdline" | sed -n 2p)
    told=$(launcher_process)
    [ -n "$told" ] || fail "the program was not told its launcher ($how)"
    [[ $(tr '\0' ' ' <"/proc/${told%% *}/cmdline") == *scrivelle.exe* ]] || fail "the program was told another process ($how)"
    [ -n "$(status_folders)" ] || fail "no status folder while the program runs ($how)"
    if [ "$how" = killed ]; then
        kill -KILL "${told%% *}"
        expect_host_done any "$original" "launcher $how"
    else
        wineserver -k
    fi
    box=$(wait_window '^Scrivelle$') || fail "no box when the launcher was $how"
    screenshot "wine_launcher_$how"
    [ "$(visible_window_named '^Scrivelle$' | wc -l)" = 1 ] || fail "more than one box ($how)"
    kill -0 "$app" 2>/dev/null || fail "the program ended with its launcher ($how)"
    xdotool windowactivate --sync "$box"
    xdotool key Return
    wait_gone "$box" || fail "the box stayed ($how)"
    activate "$main"
    press ctrl+End
    type_text ' // on'
    sleep 1
    [ -z "$(visible_window_named '^Scrivelle$')" ] || fail "the box came again ($how)"
    close_by_wm
    wait_gone "$main" || fail "the window did not close ($how)"
    wait_bytes "$script" 'ka = 1;\r\nb = 2; // on'
    for _ in $(seq 50); do [ -z "$(status_folders)" ] && break; sleep 0.1; done
    [ -z "$(status_folders)" ] || fail "the launcher's folder stayed ($how): $(status_folders)"
done

# 5. The messages name the script as Game Maker knows it. Another program
#    rewrites the script while it is open and the session ends: the
#    program leaves the script, keeps the text in a copy beside it and says
#    so on standard error, naming both by their Windows paths.
start_host "$launcher"
wait_program "the Windows names"
type_text 'w'
script=$(tr '\0' '\n' <"/proc/$app/cmdline" | sed -n 2p)
windows=$(cat "$reports/script")
printf 'theirs' >"$script"
kill -TERM "$app"
expect_host_done 1 'theirs' "the Windows names"
# (The program's standard error is the host's, which Wine's is.)
said="The script \"$windows\" was not written: another program changed it since it was opened. The text is in \"$windows.unsaved-$app-"
grep -qF "$said" "$work/host.log" || fail "standard error does not name the Windows paths: $(tail -3 "$work/host.log")"
copies=("$(dirname "$(readlink -f "$script")")/$(basename "$script").unsaved-$app-"*)
[ ${#copies[@]} = 1 ] && [ -f "${copies[0]}" ] || fail "no copy beside the script: ${copies[*]}"
expect_bytes "${copies[0]}" "w$original"

# 6. A launcher killed together with its shell and the program leaves its
#    folder; the next launch removes it, and not the folder of a launcher
#    that runs.
start_host "$launcher"
wait_program "all killed"
told=$(launcher_process)
kill -KILL "${told%% *}" "$(ps -o ppid= -p "$app")" "$app"
expect_host_done any "$original" "all killed"
left=$(status_folders)
[ -n "$left" ] || fail "no folder left by the killed launcher"
start_host "$launcher"
first=$reports
wait_program "after all killed"
[ ! -e "$left" ] || fail "the next launch left the folder of the killed launcher"
[ "$(status_folders | wc -l)" = 1 ] || fail "the running launcher has no folder of its own: $(status_folders)"
start_host "$launcher" 'Second.gml'
main_windows() { visible_window_named '^Scrivelle v 1\.2$'; }
for _ in $(seq 100); do [ "$(main_windows | wc -l)" = 2 ] && break; sleep 0.1; done
[ "$(main_windows | wc -l)" = 2 ] || fail "the second program did not start"
[ "$(status_folders | wc -l)" = 2 ] || fail "a launch removed the folder of a running launcher: $(status_folders)"
for window in $(main_windows); do
    xdotool windowactivate --sync "$window"
    xdotool key --clearmodifiers alt+F4
    wait_gone "$window" || fail "a window did not close"
done
expect_host_done 0 "$original" "the second of two"
reports=$first
expect_host_done 0 "$original" "the first of two"

# 7. The installed tree: the launcher in lib/scrivelle finds the program in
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

# 8. The window's show state, as the host asked the launcher for it: a
#    maximized window, or a minimized one that is not activated (the window
#    that has the keyboard keeps it); asked for nothing, the normal size.
#    Restored, a window that opened either way has its outer size of 696 by
#    480, centred on the screen. (Started without the launcher on Linux,
#    as the end-to-end tests start it, nothing asks: the normal size.)
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
# The program's main window, shown or not, once the window manager manages
# it in the state $1 (Normal or Iconic).
main_in_state() {
    local id
    for id in $(xdotool search --name '^Scrivelle v 1\.2$' 2>/dev/null || true); do
        [ "$(wm_state "$id")" != "$1" ] || echo "$id"
    done
}
# Prints "X Y WIDTH HEIGHT" of the window's outer frame.
outer_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(window_geometry "$1")
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
for how in maximized minimized normal; do
    before=$(xdotool getactivewindow 2>/dev/null || echo none)
    if [ $how = normal ]; then start_host "$launcher" 'Shown.gml'; else start_host "$launcher" 'Shown.gml' $how; fi
    if [ $how = minimized ]; then
        main=$(wait_first main_in_state Iconic) || fail "no minimized window ($how)"
        [[ $(net_state "$main") == *_NET_WM_STATE_HIDDEN* ]] || fail "the window is not hidden: $(net_state "$main")"
        sleep 0.5
        after=$(xdotool getactivewindow 2>/dev/null || echo none)
        [ "$after" = "$before" ] || fail "the minimized window took the keyboard ($before, now $after)"
        screenshot "wine_show_minimized"
        xdotool windowactivate --sync "$main"
    else
        main=$(wait_first main_in_state Normal) || fail "no window ($how)"
    fi
    activate "$main"
    if [ $how = maximized ]; then
        for _ in $(seq 50); do [[ $(net_state "$main") == *MAXIMIZED_HORZ* ]] && break; sleep 0.1; done
        state=$(net_state "$main")
        [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
            fail "the window is not maximized: $state"
        screenshot "wine_show_maximized"
        # Back to the normal size: a double click on the caption.
        read -r fx fy _ _ < <(outer_geometry "$main")
        xdotool mousemove $((fx + 300)) $((fy + 8)) click --repeat 2 --delay 80 1
        for _ in $(seq 50); do [[ $(net_state "$main") != *MAXIMIZED* ]] && break; sleep 0.1; done
        [[ $(net_state "$main") != *MAXIMIZED* ]] || fail "the window stayed maximized: $(net_state "$main")"
    else
        [[ $(net_state "$main") != *MAXIMIZED* ]] || fail "the window is maximized ($how): $(net_state "$main")"
    fi
    # (A window restored from its minimized state comes back from its
    # button on the task bar.)
    centred_normal() {
        local ox oy ow oh
        read -r ox oy ow oh < <(outer_geometry "$main")
        [ "$ow $oh $ox $oy" != "696 480 164 144" ] || echo yes
    }
    wait_first centred_normal >/dev/null || fail "the window in its normal state is at $(outer_geometry "$main") ($how)"
    type_text 's'
    close_by_wm
    expect_host_done 0 "s$original" "shown $how"
done

echo "PASS"
