#!/usr/bin/env bash
# Faults on the edit cycle, in the real program: a full disk at close, the
# end of the session, a script reached through a symbolic link, its
# permission bits, and scripts that cannot be read or written (a missing
# folder, a folder, a file without access). Every fault shows its failure
# box, keeps the window and the old file, and the text typed is written once
# the fault is gone. A script that was there but could not be read is never
# written over by a close; one that another program changed is written over
# only when the user says so, and never through a link put in its place. A
# shared folder that lets the program make files but not replace the script
# is no fault: the close writes the script, also where the system protects
# files in shared folders (fs.protected_regular), and also on a full disk
# of a file system that cannot reserve room (ext2), where it fails without
# damage. A save keeps the script's permission bits, owner, extended
# attributes and access list; a change that kept the size and the
# modification time is a change too. The session's end while the start-up
# failure box is open ends the program without writing.
#
# Usage: faults_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

root=false
[ "$(id -u)" = 0 ] && root=true

# System settings a part changes, as NAME=VALUE to put back: always, also
# when the test fails half way.
restore_sysctls=()
restore_settings() {
    local s
    for s in "${restore_sysctls[@]}"; do
        echo "${s#*=}" >"/proc/sys/$(echo "${s%%=*}" | tr . /)" 2>/dev/null || true
    done
    cleanup
}
trap restore_settings EXIT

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
# before the main window does, with the program icon; after OK the main
# window appears.
launch_refused() {
    local what=$1
    shift
    launch_program "$@"
    local box
    box=$(wait_failure_box) || fail "no failure box at start ($what)"
    [[ $(xprop -id "$box" _NET_WM_ICON) == *"Icon (32 x 32)"* ]] || fail "the failure box at start has no icon ($what)"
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

# 4b. Its extended attributes and its access list survive a save too.
script="$work/attributes.gml"
printf 'a' >"$script"
attributes() {
    getfattr --absolute-names -d -m - -e hex "$1" | grep -v -e '^# file' -e '^security\.'
    getfacl --absolute-names "$1" | grep -v '^# file'
}
if command -v setfattr >/dev/null && command -v setfacl >/dev/null &&
    setfattr -n user.origin -v 'Game Maker' "$script" 2>/dev/null && setfacl -m u:nobody:rw "$script" 2>/dev/null; then
    before=$(attributes "$script")
    [[ $before == *user.origin=* && $before == *user:nobody:rw-* ]] || fail "the attributes were not set: $before"
    start_program "$script"
    type_text 'x'
    close_by_wm
    expect_exit_0 "keeping the attributes"
    expect_bytes "$script" 'xa'
    [ "$(attributes "$script")" = "$before" ] || fail "the save left the attributes $(attributes "$script"), not $before"
else
    skip_part "extended attributes and access lists (setfattr and setfacl, and a file system that keeps them)"
fi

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
#    the close asks (the script it found is gone) and, told to, writes a
#    file there.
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
answer_changed_question y "the folder moved away"
expect_exit_0 "after the folder was moved"
expect_bytes "$script" 'q'
expect_bytes "$work/folder.moved/inside.txt" 'keep'

# 7. A script without read or write permission: the load fails and so does
#    every close, which leaves the file as it was, also once it may be
#    written; the end of the session keeps the text in a copy beside it.
#    Root may read anything, so as root this runs as the user nobody.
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
    close_refused "no permission, made writable since" faults_unread
    expect_bytes "$script" 'secret'
    kill -TERM "$app"
    wait_for_end "on SIGTERM over an unread script"
    [ "$status" != 0 ] || fail "exit status 0 without the script written"
    expect_bytes "$script" 'secret'
    copy=$(copy_of "$script" "$app")
    expect_bytes "$copy" 'k'
    grep -qF "could not be read when the program started. The text is in \"$copy\"." "$work/program.log" ||
        fail "standard error holds: $(cat "$work/program.log")"

    # A script that may be written but not read, left unchanged: the close
    # and SIGTERM leave it untouched and end with a status that is not 0,
    # also once another program touched it (no question: nothing of the
    # script's is in the window, and no empty copy).
    script="$owner_dir/write-only.gml"
    printf 'keep me' >"$script"
    $root && chown nobody:nogroup "$script"
    chmod 0200 "$script"
    for how in close TERM touched-close touched-TERM; do
        launch_refused "write-only, $how" "$script" "${runner[@]}"
        [[ $how != touched-* ]] || touch "$script"
        if [[ $how = *close ]]; then close_by_wm; else kill -TERM "$app"; fi
        wait_for_end "write-only, $how"
        [ "$status" != 0 ] || fail "exit status 0 without the script written ($how)"
        chmod 0600 "$script"
        expect_bytes "$script" 'keep me'
        chmod 0200 "$script"
    done
    [ -z "$(ls "$owner_dir" | grep write-only.gml.)" ] || fail "left $(ls "$owner_dir")"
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

# 9. Another program rewrites the script while it is open: the close asks;
#    No leaves the file and the window, Yes writes. Replaced by another file
#    while the session ends: the file stays, the text goes to a copy.
script="$work/changed.gml"
printf 'loaded' >"$script"
start_program "$script"
type_text 'C'
printf 'their text' >"$script"
close_by_wm
answer_changed_question n "rewritten by another program" faults_changed_question
expect_still_open "after No"
expect_bytes "$script" 'their text'
close_by_wm
answer_changed_question y "rewritten by another program, second close"
expect_exit_0 "after Yes"
expect_bytes "$script" 'Cloaded'

printf 'loaded' >"$script"
start_program "$script"
type_text 'T'
printf 'new file' >"$work/other"
mv "$work/other" "$script"
kill -TERM "$app"
wait_for_end "on SIGTERM over a replaced script"
[ "$status" != 0 ] || fail "exit status 0 with the script left unwritten"
expect_bytes "$script" 'new file'
expect_bytes "$(copy_of "$script" "$app")" 'Tloaded'

# A rewrite that keeps the size and puts the modification time back is a
# change all the same: the close asks.
printf 'loaded' >"$script"
start_program "$script"
type_text 'K'
stamp=$(stat -c %y "$script")
printf 'LOADED' >"$script"
touch -d "$stamp" "$script"
[ "$(stat -c %y:%s "$script")" = "$stamp:6" ] || fail "the rewrite did not keep the modification time"
close_by_wm
answer_changed_question n "rewritten keeping its size and modification time"
expect_still_open "after No"
expect_bytes "$script" 'LOADED'
close_by_wm
answer_changed_question y "rewritten keeping its size and modification time, second close"
expect_exit_0 "after Yes"
expect_bytes "$script" 'Kloaded'

# 10. A shared folder (anyone may add files, only a file's owner replace
#     them) holds root's script, which anyone may write; the user nobody
#     edits it. Root swaps it for a link to nobody's private file: the
#     close asks, and Yes must not write through the link, whatever the
#     system's protection of links in shared folders says.
if ! $root || [ "${runner[*]}" = skip ]; then
    skip_part "a link swapped into a shared folder (needs root and the user nobody)"
else
    shared="$work/swap"
    mkdir "$shared"
    chmod 1777 "$shared"
    script="$shared/common.gml"
    printf 'shared' >"$script"
    chmod 0666 "$script"
    private="$owner_dir/home/private.txt"
    printf 'private' >"$private"
    chown nobody:nogroup "$private"
    chmod 0600 "$private"
    for protect in 0 1; do
        old_protect=$(cat /proc/sys/fs/protected_symlinks 2>/dev/null || echo)
        if [ -n "$old_protect" ] && [ "$old_protect" != "$protect" ]; then
            echo "$protect" >/proc/sys/fs/protected_symlinks 2>/dev/null || true
            restore_sysctls+=("fs.protected_symlinks=$old_protect")
        fi
        launch_program "$script" "${runner[@]}"
        wait_main_window
        type_text 'S'
        rm "$script"
        ln -s "$private" "$script"
        close_by_wm
        answer_changed_question y "a link in the script's place (protected_symlinks=$protect)"
        box=$(wait_failure_box) || fail "no failure box over the link (protected_symlinks=$protect)"
        dismiss_failure_box "$box"
        expect_bytes "$private" 'private'
        [ -L "$script" ] || fail "the link was replaced"
        kill -KILL "$app"
        wait "$app" 2>/dev/null || true
        rm "$script"
        printf 'shared' >"$script"
        chmod 0666 "$script"
    done
    expect_bytes "$private" 'private'
fi

# 11. A script of another user in a shared folder of root's, with the
#     system's protection of files in shared folders on
#     (fs.protected_regular=1): the save opens it without creating, so the
#     close writes it in place.
if ! $root || [ "${runner[*]}" = skip ]; then
    skip_part "fs.protected_regular (needs root and the user nobody)"
elif ! old_regular=$(cat /proc/sys/fs/protected_regular 2>/dev/null) ||
    ! echo 1 >/proc/sys/fs/protected_regular 2>/dev/null; then
    skip_part "fs.protected_regular (cannot be set here)"
else
    restore_sysctls+=("fs.protected_regular=$old_regular")
    shared="$work/protected"
    mkdir "$shared"
    chmod 1777 "$shared"
    script="$shared/theirs.gml"
    printf 'daemon' >"$script"
    chown daemon:daemon "$script"
    chmod 0666 "$script"
    launch_program "$script" "${runner[@]}"
    wait_main_window
    type_text 'R'
    close_by_wm
    expect_exit_0 "with fs.protected_regular=1"
    expect_bytes "$script" 'Rdaemon'
    [ "$(stat -c %U "$script")" = daemon ] || fail "the save left the owner $(stat -c %U "$script")"
    [ "$(ls -A "$shared")" = theirs.gml ] || fail "the save left $(ls -A "$shared")"
    echo "$old_regular" >/proc/sys/fs/protected_regular
fi

# 12. A full disk of a file system that cannot reserve room (ext2): the
#     in-place write of a hard-linked script fails with the failure box, and
#     the script is whole. The disk keeps exactly as many free blocks as the
#     new text's data needs, but not the blocks that the file system needs
#     besides to keep track of them.
image="$work/ext2.img"
if $root && command -v mkfs.ext2 >/dev/null && truncate -s 4M "$image" &&
    mkfs.ext2 -q -F "$image" >/dev/null 2>&1 && mkdir "$work/ext2" &&
    mount -o loop "$image" "$work/ext2" 2>/dev/null; then
    mounts+=("$work/ext2")
    script="$work/ext2/linked.gml"
    for i in $(seq 20000); do printf 'old line %05d;\n' "$i"; done >"$script" # 320 kB
    ln "$script" "$work/ext2/second.gml"
    cp "$script" "$work/ext2.orig"
    start_program "$script"
    # The pasted text below doubles the script; a count of free space that
    # knows only the data's blocks finds exactly enough room beside the
    # blocks the script holds.
    need=$((2 * $(stat -c %s "$script") - $(stat -c '%b * %B' "$script")))
    free=$(($(stat -f -c '%f * %S' "$work/ext2")))
    # The filler's own bookkeeping blocks take some room too: it is made
    # again until the free room is just what the count asks for.
    kib=$(((free - need) / 1024))
    for _ in $(seq 8); do
        rm -f "$work/ext2/filler"
        dd if=/dev/zero of="$work/ext2/filler" bs=1k count=$kib 2>/dev/null
        sync
        free=$(($(stat -f -c '%f * %S' "$work/ext2")))
        [ "$free" = "$need" ] && break
        kib=$((kib + (free - need) / 1024))
    done
    [ "$free" = "$need" ] || fail "could not leave exactly $need bytes free on the ext2 disk (left $free)"
    # Pasting the whole text once more doubles it.
    press ctrl+a ctrl+c End ctrl+v
    close_by_wm
    box=$(wait_failure_box) || fail "no failure box on the full ext2 disk"
    expect_still_open "full ext2 disk"
    dismiss_failure_box "$box"
    cmp "$work/ext2.orig" "$script" || fail "the full ext2 disk damaged the script"
    [ "$(ls -A "$work/ext2" | grep -v lost+found | tr '\n' ' ')" = "filler linked.gml second.gml " ] ||
        fail "the full ext2 disk left $(ls -A "$work/ext2")"
    kill -KILL "$app"
    wait "$app" 2>/dev/null || true
else
    skip_part "a full ext2 disk (needs root, mkfs.ext2 and a loop device)"
fi

# 13. A script too big for the memory the program may have: the load fails
#     ("Cannot allocate memory"), and the close leaves the script as it was,
#     ending with a status that is not 0.
script="$work/huge.gml"
# The limit leaves the toolkit room for its own threads (a thread it cannot
# start can stall its painting), but not for the script.
truncate -s 2000M "$script" # no blocks: a file of zeros the system makes up
printf 'the end' >>"$script"
launch_refused "too big for the memory" "$script" bash -c 'ulimit -v 1572864 && exec "$@"' limited
close_by_wm
wait_for_end "too big for the memory"
[ "$status" != 0 ] || fail "exit status 0 without the script written (too big for the memory)"
[ "$(stat -c %s "$script")" = $((2000 * 1024 * 1024 + 7)) ] || fail "the close changed the big script"
[ "$(tail -c 7 "$script")" = 'the end' ] || fail "the close changed the big script's end"
grep -qF "was not written: it could not be read when the program started" "$work/program.log" ||
    fail "standard error holds: $(cat "$work/program.log")"
rm "$script"

# 14. The session ends while the start-up failure box is open (the script
#     is missing): the program ends at once, by its own handling of the
#     signal, with status 1, writing nothing.
script="$work/absent.gml"
launch_program "$script"
box=$(wait_failure_box) || fail "no failure box at start (missing script)"
kill -TERM "$app"
wait_for_end "SIGTERM with the start-up failure box open"
[ "$status" = 1 ] || fail "exit status $status on SIGTERM with the start-up failure box open"
[ -z "$(ls -A "$work" | grep absent)" ] || fail "SIGTERM during the start-up box wrote $(ls -A "$work" | grep absent)"

pass_or_skip
