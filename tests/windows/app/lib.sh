# The harness of the Windows program's tests under Wine, sourced by each
# *_test.sh:
#
#   . lib.sh ZIP HELPERS SCREENSHOTS
#
# ZIP is the program's zip (build/windows/scrivelle-VERSION-windows-x86_64.zip),
# HELPERS the folder of the test's Windows helpers (the stand-in host, the
# session's end, the clipboard, the holder), SCREENSHOTS the folder the
# pictures go to. On an X server of its own with openbox (tests/e2e/lib.sh)
# it makes a fresh 64-bit Wine prefix, unpacks the zip into its "Program
# Files" as a user does, and gives the prefix the fonts the windows ask for.
# Ends the test with status 77, skipped, when the program was not built or
# Wine is not there.
zip_file=$(readlink -f "$1")
helpers=$(readlink -f "$2")
shots=$3
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "skipped: Wine is not installed (the Debian packages wine and wine64; ./test installs them)"
    exit 77
fi
if [ ! -f "$zip_file" ]; then
    echo "skipped: the Windows program was not built ($zip_file is missing; ./build-windows builds it)"
    exit 77
fi
for helper in stand_in_host session_end clipboard hold; do
    if [ ! -f "$helpers/$helper.exe" ]; then
        echo "skipped: the test's Windows helper $helper.exe was not built (it needs the Debian package gcc-mingw-w64-i686)"
        exit 77
    fi
done
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)

. "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib.sh" "$zip_file"

# A Wine prefix of the test's own, 64-bit, without the prompts to install
# .NET and a browser engine; a UTF-8 locale, as users have.
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
wine wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -5 "$work/wineboot.log")"
[ -d "$WINEPREFIX/drive_c/windows/syswow64" ] || fail "the prefix is not a 64-bit one"

# The fonts the windows name, as Windows has them (scripts/wine_fonts.reg).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
fonts=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/wine_fonts.reg")
wine regedit /S "$(windows_path "$fonts")" >"$work/regedit.log" 2>&1 || fail "regedit: $(cat "$work/regedit.log")"
wineserver -w

# The zip unpacked as a user does, into a folder of "Program Files".
programs="$WINEPREFIX/drive_c/Program Files"
(cd "$programs" && cmake -E tar xf "$zip_file") || fail "the zip did not unpack"
folder_name=$(basename "$zip_file" .zip)
editor_dir="$programs/$folder_name"
[ -f "$editor_dir/scrivelle.exe" ] || fail "the zip holds no $folder_name/scrivelle.exe"
editor_windows="C:\\Program Files\\$folder_name\\scrivelle.exe"
check_windows="C:\\Program Files\\$folder_name\\scrivelle-check.exe"

# The registry as it is before the program runs, to tell what it added.
registry_before="$work/registry-before"
mkdir -p "$registry_before"
cp "$WINEPREFIX"/*.reg "$registry_before/"

# Saves a picture of the whole screen to SCREENSHOTS/NAME.png once the
# screen has settled.
screenshot() {
    wait_still -window root
    import -window root "$shots/$1.png" 2>/dev/null || true
}

# The program's windows under Wine: the main window, and the failure box
# and other boxes, which the program title "scrivelle" captions.
main_title='^Scrivelle v 1\.2$'
box_title='^scrivelle$'

# Starts the stand-in host on the editor (see tests/wine/stand_in_host.c):
# start_host SCRIPT_NAME [HOW]. Its reports land in a fresh $reports folder.
start_host() {
    reports=$(mktemp -d "$work/reports.XXXXXX")
    wine "$helpers/stand_in_host.exe" "$editor_windows" "$(windows_path "$reports")" "$@" >>"$work/host.log" 2>&1 &
    pids+=($!)
}

host_waiting() { [ ! -e "$reports/status" ]; }

# The script's Linux path, once the host has started the editor on it.
script_file() {
    wait_first file_there "$reports/script" >/dev/null || fail "the host did not start the editor"
    winepath -u "$(cat "$reports/script")" 2>/dev/null
}

# Waits up to 20 s for the host's wait to end; checks the editor's exit
# status and the bytes the host read back.
expect_host_done() {
    local status=$1 bytes=$2 what=$3
    for _ in $(seq 200); do host_waiting || break; sleep 0.1; done
    host_waiting && fail "the host is still waiting ($what)"
    local got
    got=$(tr -d '\n' <"$reports/status")
    [ "$got" = "$status" ] || fail "exit status $got, expected $status ($what)"
    expect_bytes "$reports/read-back" "$bytes"
}

# Waits for the main window and gives it the keyboard; sets $main and $app
# (its Linux process).
wait_program() {
    main=$(wait_window "$main_title") || fail "the main window did not appear ($1)"
    activate "$main"
    app=$(xdotool getwindowpid "$main")
}


# The keys and clicks go to the box; Return answers its default button.
answer_box() {
    xdotool windowactivate --sync "$1"
    xdotool key Return
    wait_gone "$1" || fail "the box did not close ($2)"
}

# Registry keys the program left in the prefix: any key that names it or
# Qt (QtProject is where Qt keeps its own settings), or that was not there
# before, except Wine's own housekeeping.
registry_added() {
    local hive
    for hive in system.reg user.reg userdef.reg; do
        diff <(grep '^\[' "$registry_before/$hive" | sed 's/ [0-9]*$//' | sort) \
            <(grep '^\[' "$WINEPREFIX/$hive" | sed 's/ [0-9]*$//' | sort) | sed -n 's/^> //p'
    done | grep -v -i -e '\\\\Wine\\\\' -e 'MountPoints' -e 'Explorer\\\\SessionInfo' -e 'DynDaylight' || true
}

# The program's windows that Wine shows without a frame (the completion
# popups and the popup menus, which the window manager does not manage),
# and its boxes, which it does: every window of the program that has no
# title of its own is captioned with the program title.
program_popups() {
    local id
    for id in $(xdotool search --onlyvisible --class '^scrivelle\.exe$' 2>/dev/null || true); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes'; then echo "$id"; fi
    done
}
program_boxes() {
    local id
    for id in $(xdotool search --onlyvisible --name "$box_title" 2>/dev/null || true); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no'; then echo "$id"; fi
    done
}
# In place of the harness's own, which know the Linux program's windows.
wait_popup() { wait_first program_popups; }
wait_box() { wait_first program_boxes; }
