#!/usr/bin/env bash
# scrivelle-check.exe from the zip, under Wine, as a build script on Windows
# runs it: a clean script gives no output and status 0; scripts with errors
# give FILE:LINE:COLUMN: error: MESSAGE for each section's first error and
# status 1; a file that cannot be read is named on standard error and gives
# status 2, the others still checked; a folder stands for its .gml files, in
# the order of their paths, names outside ASCII included; "-" reads standard
# input as bytes, CR LF and a Ctrl+Z in a comment too.
#
# Usage: check_test.sh ZIP HELPERS SCREENSHOTS
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$@"

scripts="$WINEPREFIX/drive_c/Проект игры"
mkdir -p "$scripts/Скрипты"
printf 'x = 1;\r\nif (x) {\r\n    y = 2;\r\n}\r\n' >"$scripts/good.gml"
printf 'x = 1;\r\nif (x {\r\n    y = 2;\r\n}\r\n' >"$scripts/bad.gml"
printf '#define a\r\nx = 1;\r\n#define b\r\nelse y = 2;\r\n' >"$scripts/Скрипты/враг.GML"
printf 'x = 1;' >"$scripts/Скрипты/друг.gml"
printf 'not a script (' >"$scripts/Скрипты/notes.txt"

# check EXPECTED_STATUS ARGUMENT...: runs it; sets $out and $err (CR LF
# line ends made LF).
check() {
    local expected=$1 status=0
    shift
    wine "$editor_dir/scrivelle-check.exe" "$@" >"$work/out" 2>"$work/err" <"${stdin:-/dev/null}" || status=$?
    out=$(tr -d '\r' <"$work/out")
    err=$(tr -d '\r' <"$work/err" | grep -v '^[0-9a-f]*:err:' || true)
    [ "$status" = "$expected" ] || fail "status $status for $*, expected $expected (out: $out; err: $err)"
}

check 0 'C:\Проект игры\good.gml'
[ -z "$out$err" ] || fail "output for a clean script: $out $err"

check 1 'C:\Проект игры\good.gml' 'C:\Проект игры\bad.gml'
[ "$out" = "C:\\Проект игры\\bad.gml:2:7: error: ')' expected to close the '(' at 2:4" ] || fail "for bad.gml: $out"

check 2 'C:\Проект игры\missing.gml' 'C:\Проект игры\bad.gml'
[ "$out" = "C:\\Проект игры\\bad.gml:2:7: error: ')' expected to close the '(' at 2:4" ] || fail "after a missing file: $out"
[[ $err == *'Cannot open file "C:\Проект игры\missing.gml".'* ]] || fail "the missing file was not named: $err"

check 1 'C:\Проект игры\Скрипты'
[ "$out" = "C:\\Проект игры\\Скрипты\\враг.GML:4:1: error: 'else' without 'if'" ] || fail "for the folder: $out"

printf 'a = 1; // \032 stop?\r\nb = (;\r\n' >"$work/stdin.gml"
stdin="$work/stdin.gml" check 1 -
[ "$out" = "<stdin>:2:6: error: a value expected before ';'" ] || fail "for standard input: $out"
echo PASS
