#!/usr/bin/env bash
# scrivelle-check on good and bad scripts: the good ones pass, the bad ones
# give each section's first error in the compilers' form, and the exit
# status tells clean (0), errors (1) and unreadable files (2) apart. A
# folder stands for the .gml files under it, in order, links that lead out
# of it not followed.
#
# Usage: scrivelle_check.sh CHECK_PROGRAM
set -euo pipefail
check=$1
cd "$(dirname "$0")/check"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The good scripts, one by one and together, and from standard input.
for f in good/*.gml; do
    out=$("$check" "$f") || fail "$f: status $? with: $out"
    [ -z "$out" ] || fail "$f: printed $out"
done
"$check" good/*.gml >"$work/out" || fail "good scripts together: status $?"
"$check" - <good/scripts.gml >"$work/out" || fail "good script on standard input"
[ ! -s "$work/out" ] || fail "standard input printed $(cat "$work/out")"

# The bad ones: every error with its line and column, status 1.
set +e
"$check" good/scr_enemy_step.gml bad/scr_typo.gml bad/sections.gml >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 1 ] || fail "bad scripts: status $status"
diff -u expected.txt "$work/out" || fail "bad scripts: output differs"
[ ! -s "$work/err" ] || fail "bad scripts wrote to standard error: $(cat "$work/err")"
set +e
"$check" - <bad/scr_typo.gml >"$work/out"
status=$?
set -e
[ "$status" = 1 ] || fail "bad script on standard input: status $status"
grep -qx "<stdin>:2:11: error: ')' expected to close the '(' at 2:5" "$work/out" || fail "standard input: $(cat "$work/out")"
# Standard input from a pipe, longer than the block its read starts with:
# every byte of it read, every line counted.
for _ in $(seq 200); do cat good/scripts.gml; done >"$work/long.gml"
lines=$(($(wc -l <"$work/long.gml") + 2))
set +e
cat "$work/long.gml" bad/scr_typo.gml | "$check" - >"$work/out"
status=$?
set -e
[ "$status" = 1 ] || fail "standard input from a pipe: status $status"
[ "$(cat "$work/out")" = "<stdin>:$lines:11: error: ')' expected to close the '(' at $lines:5" ] ||
    fail "standard input from a pipe: $(cat "$work/out")"

# CR LF and lone CR line breaks count lines the same.
printf 'a = 1\r\nb = 2\r\nc = (\r\n' >"$work/crlf.gml"
printf 'a = 1\rb = 2\rc = (\r' >"$work/cr.gml"
set +e
"$check" "$work/crlf.gml" "$work/cr.gml" >"$work/out"
set -e
[ "$(cut -d: -f2- "$work/out")" = "$(printf '3:6: error: a value expected before the end of the script\n3:6: error: a value expected before the end of the script')" ] ||
    fail "line breaks: $(cat "$work/out")"

# A missing file: status 2 and the reason on standard error, the other
# files still checked.
set +e
"$check" "$work/missing.gml" bad/scr_typo.gml >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 2 ] || fail "missing file: status $status"
grep -q "missing.gml" "$work/err" || fail "missing file: no reason: $(cat "$work/err")"
grep -q "No such file or directory" "$work/err" || fail "missing file: no system text: $(cat "$work/err")"
grep -q "^bad/scr_typo.gml:2:11:" "$work/out" || fail "missing file: the next file was not checked"
# A folder: every .gml file under it, of any case, in the order of their
# paths; other files unread; a link followed only to a file in the folder.
"$check" good >"$work/out" 2>"$work/err" || fail "good folder: status $?"
[ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "good folder printed $(cat "$work/out" "$work/err")"
tree="$work/project"
mkdir -p "$tree/scripts/sub" "$work/elsewhere"
cp good/scr_enemy_step.gml "$tree/scripts/a.gml"
cp bad/scr_typo.gml "$tree/scripts/b.gml"
cp bad/sections.gml "$tree/scripts/sub/c.GML"
printf '+ not GML at all (\n' >"$tree/scripts/notes.txt"
printf '+ not GML at all (\n' >"$tree/scripts/gml"
cp bad/scr_typo.gml "$work/elsewhere/out.gml"
ln -s sub/c.GML "$tree/scripts/inside.gml"
ln -s ../../elsewhere/out.gml "$tree/scripts/outside.gml"
ln -s ../elsewhere "$tree/scripts/folder_link"
ln -s .. "$tree/scripts/sub/up"
set +e
"$check" "$tree/" >"$work/out" 2>"$work/err"; status=$?
set -e
[ "$status" = 1 ] || fail "project folder: status $status"
[ ! -s "$work/err" ] || fail "project folder wrote to standard error: $(cat "$work/err")"
{
    grep "^bad/scr_typo.gml" expected.txt | sed "s|^bad/scr_typo.gml|$tree/scripts/b.gml|"
    grep "^bad/sections.gml" expected.txt | sed "s|^bad/sections.gml|$tree/scripts/inside.gml|"
    grep "^bad/sections.gml" expected.txt | sed "s|^bad/sections.gml|$tree/scripts/sub/c.GML|"
} >"$work/expected"
diff -u "$work/expected" "$work/out" || fail "project folder: output differs"
# A folder that cannot be read: status 2 and why, the rest still checked.
# Root may read anything, so as root this runs as the user nobody.
runner=()
skipped=
if [ "$(id -u)" = 0 ]; then
    runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 0711 "$work"
    chmod -R a+rX "$tree" "$work/elsewhere"
    "${runner[@]}" test -x "$check" || skipped="an unreadable folder (cannot run $check as the user nobody)"
fi
if [ -n "$skipped" ]; then
    echo "SKIP: $skipped"
else
    mkdir "$tree/scripts/locked" && chmod 000 "$tree/scripts/locked"
    set +e
    "${runner[@]}" "$check" "$tree" >"$work/out" 2>"$work/err"; status=$?
    set -e
    chmod 755 "$tree/scripts/locked"
    [ "$status" = 2 ] || fail "unreadable folder: status $status"
    grep -q "Cannot open folder \"$tree/scripts/locked\". Permission denied" "$work/err" ||
        fail "unreadable folder: no reason: $(cat "$work/err")"
    grep -q "/scripts/b.gml:2:11:" "$work/out" || fail "unreadable folder: the other files were not checked"
fi
# No arguments at all is a usage error.
set +e
"$check" >/dev/null 2>"$work/err"; status=$?
set -e
[ "$status" = 2 ] && grep -q usage "$work/err" || fail "no arguments: status $status"
if [ -n "$skipped" ]; then
    echo "SKIPPED: $skipped; the rest passed"
    exit 77
fi
echo "scrivelle-check: all good"
