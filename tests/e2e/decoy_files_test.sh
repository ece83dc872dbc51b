#!/usr/bin/env bash
# The only files the program touches are the script and the files the user
# picks: started in a folder full of other files (the script among them),
# it names none of them in any system call from its start until a while
# after its window has appeared, and does not open the folder itself; the
# close that writes the script back names none of them either. The program
# runs under strace, which lists every system call that takes a file name.
#
# Usage: decoy_files_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

if ! strace -f -qq -o /dev/null true 2>/dev/null; then
    skip_part "strace cannot trace a program here (no ptrace)"
    pass_or_skip
fi

folder="$work/cwd"
mkdir -p "$folder/decoy_folder"
cd "$folder"
printf 'show_message("hello");\r\n' >s.gml
for name in decoy.gml decoy.txt decoy.png decoy.jpg decoy.desktop .decoy_hidden decoy_folder/decoy_inner.gml; do
    printf 'not for the editor\n' >"$name"
done

# A session has its bus; without one, Qt would have one started, and strace,
# which follows every child, would wait for that bus to end.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
trace="$work/trace"
strace -f -qq -e trace=file,getdents64 -o "$trace" "$program" s.gml >"$work/program.log" 2>&1 &
app=$!
pids+=("$app")
# On a failure the traced program is ended first: strace waits for it.
fail() {
    local traced
    traced=$(awk 'NR == 1 { print $1 }' "$trace" 2>/dev/null || true)
    [ -z "$traced" ] || kill -KILL "$traced" 2>/dev/null || true
    echo "FAIL: $*" >&2
    exit 1
}
main=$(wait_window '^Scrivelle v 1\.2$') || fail "the main window did not appear"
activate "$main"
sleep 3 # no thread that starts a while after the window appears reads the folder either
cp "$trace" "$work/start-trace"

# The folder, as the system calls may name it: the absolute path (also with
# a doubled first slash), or "." relative to the current folder.
folder_pattern="\"(/?$(printf '%s' "$folder" | sed 's/[.[\*^$]/\\&/g')|\.)/?\""
opened=$(grep -E "(open|openat|opendir|getdents64)\((AT_FDCWD, )?$folder_pattern" "$work/start-trace" || true)
[ -z "$opened" ] || fail "the start opened the current folder: $(head -3 <<<"$opened")"
named=$(grep -F decoy "$work/start-trace" || true)
[ -z "$named" ] || fail "the start named other files of the folder: $(head -5 <<<"$named")"
grep -qF 's.gml' "$work/start-trace" || fail "the trace does not show the script's load (strace did not trace the program?)"

close_by_wm
# A traced program ends more slowly than the usual wait allows on a busy
# machine: give it longer before the usual check. A close that the window
# manager did not pass on (there the keys can come before it has given the
# window the focus) is made again, as a user would.
for i in $(seq 300); do
    kill -0 "$app" 2>/dev/null || break
    [ $((i % 100)) != 0 ] || close_by_wm 2>/dev/null || true
    sleep 0.1
done
expect_exit_0 "after the close"
expect_bytes "$folder/s.gml" 'show_message("hello");\r\n'
named=$(grep -F decoy "$trace" || true)
[ -z "$named" ] || fail "the close named other files of the folder: $(head -5 <<<"$named")"

pass_or_skip
