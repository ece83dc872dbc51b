#!/usr/bin/env bash
# Faults on the edit cycle, in the real program: a full disk at close, the
# end of the session, a script reached through a symbolic link, its
# permission bits, and scripts that cannot be read or written (a missing
# folder, a folder, a file without access). Every fault shows its failure
# box, keeps the window and the old file, and the text typed is written once
# the fault is gone. A shared folder that lets the program make files but
# not replace the script is no fault: the close writes the script.
#
# Usage: faults_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

root=false
[ "$(id -u)" = 0 ] && root=true

# A close that cannot write: the failure box appears, the program and its
# main window stay. A second argument names a screenshot of the box.
close_refused() {
    close_by_wm
    local box
    box=$(wait_failure_box) || fail "no failure box ($1)"
    expect_still_open "$1"
    [ -z "${2:-}" ] || screenshot "$2"
    dismiss_failure_box "$box"
}

# Starts the program on a script it cannot load: the failure box shows
# before the main window does; after OK the main window appears.
launch_refused() {
    local what=$1
    shift
    launch_program "$@"
    local box
    box=$(wait_failure_box) || fail "no failure box at start ($what)"
    if xdotool search --onlyvisible --name '^Scrivelle v 1\.2$' >/dev/null 2>&1; then
        fail "the main window appeared before the failure box was answered ($what)"
    fi
    dismiss_failure_box "$box"
    wait_main_window
}

# 1. The disk fills up: the close fails with the failure box, the old script
#    is whole and no half-written file is left beside it; once there is room
#    again the next close writes everything.
disk="$work/disk"
mkdir "$disk"
if $root && mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
    mounts+=("$disk")
    script="$disk/full.gml"
    for i in $(seq 600); do printf 'line %03d;\n' "$i"; done >"$script" # 6 kB
    cp "$script" "$work/full.orig"
    dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true # fills the rest
    start_program "$script"
    type_text 'X'
    close_refused "full disk" faults_full_disk
    cmp "$work/full.orig" "$script" || fail "the full disk damaged the old script"
    [ "$(ls -A "$disk" | tr '\n' ' ')" = "filler full.gml " ] || fail "the full disk left $(ls -A "$disk")"
    rm "$disk/filler"
    close_by_wm
    expect_exit_0 "after room was made"
    { printf 'X'; cat "$work/full.orig"; } >"$work/full.expected"
    cmp "$work/full.expected" "$script" || fail "the close after room was made wrote $(head -c 40 "$script" | od -c | head -3)"
else
    skip_part "full disk (mounting a small disk needs root and the right to mount)"
fi

# 2. The session ends while a completion popup is open: SIGTERM writes the
#    script back and the program ends with status 0.
script="$work/term.gml"
printf 'x;\n' >"$script"
start_program "$script"
press ctrl+End
type_text 'dr'
wait_popup >/dev/null || fail "the functions popup did not open"
kill -TERM "$app"
expect_exit_0 "on SIGTERM with a popup open"
expect_bytes "$script" 'x;\ndr'

# 3. A script path that is a relative symbolic link: the link stays a link
#    to the same target, and the target gets the text.
mkdir "$work/real" "$work/links"
printf 'a\r\nb' >"$work/real/target.gml"
ln -s ../real/target.gml "$work/links/script.gml"
start_program "$work/links/script.gml"
type_text 'L'
close_by_wm
expect_exit_0 "through a link"
[ -L "$work/links/script.gml" ] || fail "the link was replaced by a file"
[ "$(readlink "$work/links/script.gml")" = ../real/target.gml ] || fail "the link points elsewhere now"
expect_bytes "$work/real/target.gml" 'La\r\nb'
[ "$(ls -A "$work/real")" = target.gml ] || fail "the save left $(ls -A "$work/real") beside the target"

# 4. The script's permission bits (and, as root, its owner) survive a save.
script="$work/modes.gml"
printf 'm' >"$script"
chmod 0604 "$script"
expected_owner=$(stat -c %U:%G "$script")
if $root; then
    chown nobody:nogroup "$script"
    expected_owner=nobody:nogroup
fi
start_program "$script"
type_text 'P'
close_by_wm
expect_exit_0 "keeping the permission bits"
expect_bytes "$script" 'Pm'
[ "$(stat -c %a "$script")" = 604 ] || fail "the save left the permission bits $(stat -c %a "$script")"
[ "$(stat -c %U:%G "$script")" = "$expected_owner" ] || fail "the save left the owner $(stat -c %U:%G "$script")"

# 5. A script in a folder that does not exist: the load fails, then the
#    close; once the folder exists the close writes what was typed.
script="$work/gone/new.gml"
launch_refused "missing folder" "$script"
type_text 'abc'
close_refused "missing folder"
[ ! -e "$work/gone" ] || fail "the failed close made the folder"
mkdir "$work/gone"
close_by_wm
expect_exit_0 "after the folder was made"
expect_bytes "$script" 'abc'

# 6. A folder given as the script: both the load and the close fail, and
#    the folder and what it holds stay; once the folder is out of the way
#    the close writes a file there.
script="$work/folder.gml"
mkdir "$script"
printf 'keep' >"$script/inside.txt"
launch_refused "a folder" "$script"
type_text 'q'
close_refused "a folder" faults_folder
[ -d "$script" ] || fail "the folder is gone"
expect_bytes "$script/inside.txt" 'keep'
mv "$script" "$work/folder.moved"
close_by_wm
expect_exit_0 "after the folder was moved"
expect_bytes "$script" 'q'
expect_bytes "$work/folder.moved/inside.txt" 'keep'

# 7. A script without read or write permission: the load fails and so does
#    the close, which leaves the file as it was; once the file may be
#    written the close writes the text. Root may read anything, so as root
#    this runs as the user nobody.
runner=()
owner_dir="$work"
if $root; then
    runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    if ! "${runner[@]}" test -x "$program"; then
        runner=(skip)
    else
        chmod 0711 "$work"
        owner_dir="$work/nobody"
        mkdir -p "$owner_dir/home" "$owner_dir/run"
        chown -R nobody:nogroup "$owner_dir"
        chmod 0700 "$owner_dir/run"
        runner+=(env HOME="$owner_dir/home" XDG_RUNTIME_DIR="$owner_dir/run")
    fi
fi
if [ "${runner[*]}" = skip ]; then
    skip_part "a file without permission (cannot run $program as the user nobody)"
else
    script="$owner_dir/locked.gml"
    printf 'secret' >"$script"
    $root && chown nobody:nogroup "$script"
    chmod 0000 "$script"
    launch_refused "no permission" "$script" "${runner[@]}"
    type_text 'k'
    close_refused "no permission"
    chmod 0600 "$script"
    expect_bytes "$script" 'secret'
    close_by_wm
    expect_exit_0 "after the file was made writable"
    expect_bytes "$script" 'k'
fi

# 8. A shared folder, where anyone may add files but only a file's owner
#    may replace it, holds a script of root's that anyone may write; the
#    program runs as the user nobody. The close writes the text into the
#    script, which stays root's, and ends the program.
if ! $root || [ "${runner[*]}" = skip ]; then
    skip_part "a script in a shared folder (needs root and the user nobody)"
else
    shared="$work/shared"
    mkdir "$shared"
    chmod 1777 "$shared"
    script="$shared/common.gml"
    printf 'shared' >"$script"
    chmod 0666 "$script"
    launch_program "$script" "${runner[@]}"
    wait_main_window
    type_text 'S'
    close_by_wm
    expect_exit_0 "in a shared folder"
    expect_bytes "$script" 'Sshared'
    [ "$(stat -c %U:%G:%a "$script")" = root:root:666 ] || fail "the save left $(stat -c %U:%G:%a "$script")"
    [ "$(ls -A "$shared")" = common.gml ] || fail "the save left $(ls -A "$shared") in the shared folder"
fi

pass_or_skip
