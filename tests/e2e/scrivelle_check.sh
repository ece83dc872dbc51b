#!/usr/bin/env bash
# scrivelle-check on good and bad scripts: the good ones pass, the bad ones
# give each section's first error in the compilers' form, and the exit
# status tells clean (0), errors (1) and unreadable files (2) apart.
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

# CR LF and lone CR line breaks count lines the same.
printf 'a = 1\r\nb = (\r\n' >"$work/crlf.gml"
printf 'a = 1\rb = (\r' >"$work/cr.gml"
set +e
"$check" "$work/crlf.gml" "$work/cr.gml" >"$work/out"
set -e
[ "$(cut -d: -f2- "$work/out")" = "$(printf '3:1: error: a value expected before the end of the script\n3:1: error: a value expected before the end of the script')" ] ||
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
# A folder cannot be read either; no arguments at all is a usage error.
set +e
"$check" good >/dev/null 2>"$work/err"; status=$?
set -e
[ "$status" = 2 ] && [ -s "$work/err" ] || fail "folder: status $status"
set +e
"$check" >/dev/null 2>"$work/err"; status=$?
set -e
[ "$status" = 2 ] && grep -q usage "$work/err" || fail "no arguments: status $status"
echo "scrivelle-check: all good"
