#!/usr/bin/env bash
# The copy of the text that the real program writes before it writes a
# script in place, and at the end of a session where it may not touch the
# script, against other users and earlier runs: files another user plants
# under the copy's names beside the script and in the temporary folder
# (the process id can be read while the editor is open) block nothing; a
# copy that a killed run with the same process id left (in another
# process-id namespace) is neither written over nor removed; and a copy goes
# to the user's state folder on a disk when the script's folder refuses it
# or lives in the memory. Where nobody can be asked, the text goes to the
# state folder when the close's write fails, and, without a script path,
# whenever something was typed. All of it acts as other users or makes
# namespaces, so it needs root; without, it reports itself skipped.
#
# Usage: copies_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: acting as other users needs root"
    exit 77
fi
# The other users must reach the program and the test's folders.
chmod 0711 "$work"

# Files this test puts into the system's temporary folder; they go at the
# end, also when the test fails half way.
planted_in_tmp=()
remove_planted() {
    rm -rf "${planted_in_tmp[@]}" 2>/dev/null || true
    cleanup
}
trap remove_planted EXIT

# A user of the test's own, 4242 "tester", with a home in the test's folder
# that the program finds in the password database (make_tester).
make_tester || { echo "SKIP: the user 4242 cannot run $program"; exit 77; }
home=$tester_home
state=$tester_state

# 1. Another user (12345) plants files under the copy's old name, which it
#    can foresee, beside the script in a shared folder and in /tmp, the
#    folder where the copy went when the script's folder refused it; the
#    user nobody, whose home the password database does not give, edits a
#    script of root's there, written in place. The close writes it and
#    ends the program; nothing planted changes, and no copy stays.
shared="$work/shared"
mkdir "$shared"
chmod 1777 "$shared"
name="common-$$.gml"
script="$shared/$name"
printf 'shared' >"$script"
chmod 0666 "$script"
launch_program "$script" setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nowhere XDG_RUNTIME_DIR=
wait_main_window
type_text 'S'
for folder in "$shared" /tmp; do
    setpriv --reuid=12345 --regid=12345 --clear-groups sh -c "printf theirs >'$folder/$name.unsaved-$app'" ||
        fail "the other user could not plant a file in $folder"
    [ "$folder" = /tmp ] && planted_in_tmp+=("/tmp/$name.unsaved-$app")
done
close_by_wm
expect_exit_0 "with another user's files under the copy's old name"
expect_bytes "$script" 'Sshared'
for folder in "$shared" /tmp; do
    expect_bytes "$folder/$name.unsaved-$app" 'theirs'
    [ "$(stat -c %u "$folder/$name.unsaved-$app")" = 12345 ] || fail "the planted file in $folder changed hands"
    [ -z "$(find "$folder" -maxdepth 1 -name "$name.unsaved-$app-*")" ] || fail "a copy stayed in $folder"
done
[ "$(ls -A "$shared" | tr '\n' ' ')" = "$name $name.unsaved-$app " ] || fail "the save left $(ls -A "$shared")"

# 2. The script's folder refuses new files: the copy goes to the user's
#    state folder, made for it, only the user's, in the home the password
#    database gives (not $HOME). A copy under the old name of this process
#    id there, as a killed earlier run with the same id left it, stays as
#    it is: after the close, and after a copy for the end of the session
#    over a script another program changed, which stderr names.
closed="$work/closed"
mkdir "$closed"
script="$closed/closed.gml"
printf 'closed' >"$script"
chmod 0666 "$script"
launch_program "$script" "${as_tester[@]}"
wait_main_window
type_text 'C'
mkdir -p "$state"
chown -R 4242:4242 "$home/.local"
chmod -R 0700 "$home/.local"
earlier="$state/closed.gml.unsaved-$app"
printf 'the whole text of a killed run' >"$earlier"
chown 4242:4242 "$earlier"
close_by_wm
expect_exit_0 "with the copy in the state folder"
expect_bytes "$script" 'Cclosed'
expect_bytes "$earlier" 'the whole text of a killed run'
[ "$(ls -A "$state")" = "$(basename "$earlier")" ] || fail "the close left $(ls -A "$state") in the state folder"
rm -rf "$home/.local"

launch_program "$script" "${as_tester[@]}"
wait_main_window
type_text 'T'
printf 'their text' >"$script"
kill -TERM "$app"
wait_for_end "SIGTERM over a changed script in a closed folder"
[ "$status" = 1 ] || fail "exit status $status with the script left unwritten"
expect_bytes "$script" 'their text'
copy=$(copy_of "$script" "$app" "$state")
expect_bytes "$copy" 'TCclosed'
grep -qF "The text is in \"$copy\"." "$work/program.log" || fail "standard error holds: $(cat "$work/program.log")"
for made in "$home/.local" "$home/.local/state" "$state"; do
    [ "$(stat -c %u:%a "$made")" = 4242:700 ] || fail "$made is $(stat -c %u:%a "$made")"
done
[ "$(stat -c %u:%a "$copy")" = 4242:600 ] || fail "the copy is $(stat -c %u:%a "$copy")"

# 3. A script on a file system in the memory (tmpfs): a power loss would
#    take a copy beside it as well, so the copy goes to the state folder on
#    the disk.
memory="$work/memory"
mkdir "$memory"
if [ "$(stat -f -c %T "$home")" = tmpfs ] || [ "$(stat -f -c %T "$home")" = ramfs ]; then
    skip_part "a script in the memory (the test's home is in the memory itself)"
elif mount -t tmpfs -o size=1m,mode=0777 tmpfs "$memory" 2>/dev/null; then
    mounts+=("$memory")
    script="$memory/in-memory.gml"
    printf 'm' >"$script"
    chown 4242:4242 "$script"
    launch_program "$script" "${as_tester[@]}"
    wait_main_window
    type_text 'M'
    printf 'changed' >"$script"
    kill -TERM "$app"
    wait_for_end "SIGTERM over a changed script in the memory"
    expect_bytes "$(copy_of "$script" "$app" "$state")" 'Mm'
    [ -z "$(find "$memory" -name '*.unsaved-*')" ] || fail "a copy went beside the script in the memory"
else
    skip_part "a script on a tmpfs (mounting failed)"
fi

# 4. A copy that a killed run left beside the script, under the names it
#    has with the process id that the program has again in a new process-id
#    namespace (ids start there from 1): the write in place (the script has
#    a second name) neither writes over it nor removes it.
if ! unshare --pid --fork --mount-proc true 2>/dev/null; then
    skip_part "a reused process id (no new process-id namespace here)"
else
    ns="$work/namespace"
    mkdir "$ns"
    script="$ns/s.gml"
    printf 'old' >"$script"
    ln "$script" "$ns/second.gml"
    launch_program "$script" unshare --pid --fork --mount-proc
    wait_main_window
    inner=$(xdotool getwindowpid "$main")
    [ "$inner" -lt 100 ] || fail "the program has the id $inner in its namespace"
    for left in "s.gml.unsaved-$inner" "s.gml.unsaved-$inner-Ab12Cd"; do
        printf 'the whole text of a killed run' >"$ns/$left"
    done
    type_text 'N'
    close_by_wm
    expect_exit_0 "with an earlier copy of the same process id"
    expect_bytes "$script" 'Nold'
    expect_bytes "$ns/second.gml" 'Nold'
    for left in "s.gml.unsaved-$inner" "s.gml.unsaved-$inner-Ab12Cd"; do
        expect_bytes "$ns/$left" 'the whole text of a killed run'
    done
    [ "$(ls -A "$ns" | wc -l)" = 4 ] || fail "the save left $(ls -A "$ns")"
fi

# 5. The close's write fails with nobody to ask: the script's folder does
#    not exist (the load failed with its box at the start), text typed,
#    then SIGTERM. No failure box waits: the text goes to the state folder,
#    standard error names it with the write's failure, and the status is 1.
script="$work/no such folder/s.gml"
launch_program "$script" "${as_tester[@]}"
box=$(wait_failure_box) || fail "no failure box at the start in a folder that does not exist"
dismiss_failure_box "$box"
wait_main_window
type_text 'G'
kill -TERM "$app"
wait_for_end "SIGTERM with the script's folder missing"
[ "$status" = 1 ] || fail "exit status $status with the script's folder missing"
copy=$(copy_of "$script" "$app" "$state")
expect_bytes "$copy" 'G'
grep -qF "The script \"$script\" was not written: Cannot create file \"$script\". No such file or directory. The text is in \"$copy\"." \
    "$work/program.log" || fail "standard error holds: $(cat "$work/program.log")"
[ ! -e "$(dirname "$script")" ] || fail "the write made the script's folder"

# 6. Without a script path, SIGTERM: what was typed goes to the state
#    folder, under a name of the program's start time, standard error names
#    it, and the status is 1; with nothing typed the program ends at once
#    with status 0 and makes no copy. (The start shows the failure of the
#    load of no file first.)
for typed in 'no path' ''; do
    before=$(date +%Y-%m-%d-%H%M%S)
    launch_program '' "${as_tester[@]}"
    box=$(wait_failure_box) || fail "no failure box at the start without a script path"
    dismiss_failure_box "$box"
    wait_main_window
    after=$(date +%Y-%m-%d-%H%M%S)
    [ -z "$typed" ] || type_text "$typed"
    kill -TERM "$app"
    wait_for_end "SIGTERM without a script path (typed: '$typed')"
    if [ -z "$typed" ]; then
        [ "$status" = 0 ] || fail "exit status $status without a script path and with nothing typed"
        [ -z "$(find "$state" -name "*.unsaved-$app-*")" ] || fail "a copy of nothing was made"
        continue
    fi
    [ "$status" = 1 ] || fail "exit status $status with a text typed without a script path"
    copy=$(loose_copy_of "$app" "$state")
    expect_bytes "$copy" 'no path'
    started=$(basename "$copy" | sed 's/^untitled-\(.*\)\.gml\.unsaved-.*/\1/')
    [[ ! $started < $before ]] && [[ ! $started > $after ]] ||
        fail "the copy is named after $started, not the start between $before and $after"
    grep -qF "The text was not written: there is no script path. The text is in \"$copy\"." "$work/program.log" ||
        fail "standard error holds: $(cat "$work/program.log")"
    [ "$(stat -c %u:%a "$copy")" = 4242:600 ] || fail "the copy is $(stat -c %u:%a "$copy")"
done

pass_or_skip
