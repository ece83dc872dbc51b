#!/usr/bin/env bash
# scrivelle-check built for Windows, run under Wine on the scripts of the
# Linux test (tests/e2e/check): the good ones pass, the bad ones give the
# same errors, standard input is read from a pipe, a folder whose names are
# outside ASCII stands for its .gml files in the order of their paths, and a
# missing file ends with status 2 and the system's reason. Ends with status
# 77, skipped, when the program was not built or Wine is not there.
#
# Usage: check_tests.sh SCRIVELLE_CHECK_EXE
set -euo pipefail
. "$(dirname "$0")/wine_prefix.sh" "$1"
program=$(realpath "$program")
cd "$(dirname "$0")/../e2e/check"
scripts=$(pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
# The program's output with the line breaks of Linux; its status stays.
check() { wine "$program" "$@" | tr -d '\r'; }

out=$(check good/*.gml) || fail "good scripts: status $?"
[ -z "$out" ] || fail "good scripts printed $out"

set +e
check good/scr_enemy_step.gml bad/scr_typo.gml bad/sections.gml >"$work/out"
status=$?
set -e
[ "$status" = 1 ] || fail "bad scripts: status $status"
diff -u expected.txt "$work/out" || fail "bad scripts: output differs"

set +e
out=$(cat good/scripts.gml bad/scr_typo.gml | check -)
status=$?
set -e
lines=$(($(wc -l <good/scripts.gml) + 2))
[ "$status" = 1 ] || fail "standard input: status $status"
[ "$out" = "<stdin>:$lines:11: error: ')' expected to close the '(' at $lines:5" ] || fail "standard input: $out"

# "projét", with "été.gml" in it and "Ünï.GML" in its folder "sub", given
# as a relative path; the names are joined with backslashes.
project=$(printf 'proj\303\251t')
first=$(printf '\303\251t\303\251').gml
second=$(printf '\303\234n\303\257').GML
mkdir -p "$work/$project/sub"
cp bad/scr_typo.gml "$work/$project/$first"
cp bad/sections.gml "$work/$project/sub/$second"
printf '+ not GML at all (\n' >"$work/$project/notes.txt"
{
    grep "^bad/sections.gml" expected.txt | sed "s|^bad/sections.gml|$project\\\\sub\\\\$second|"
    grep "^bad/scr_typo.gml" expected.txt | sed "s|^bad/scr_typo.gml|$project\\\\$first|"
} >"$work/expected"
cd "$work"
set +e
check "$project" >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 1 ] || fail "folder: status $status: $(cat "$work/err")"
diff -u "$work/expected" "$work/out" || fail "folder: output differs"

set +e
wine "$program" "$scripts/missing.gml" >/dev/null 2>"$work/err"
status=$?
set -e
[ "$status" = 2 ] || fail "missing file: status $status"
grep -q 'Cannot open file ".*missing.gml"' "$work/err" || fail "missing file: no reason: $(cat "$work/err")"
echo "scrivelle-check.exe: all good"
