#!/usr/bin/env bash
# The desktop's view of an installation: installed into a prefix of its own
# and made known there, a GML script is of the type text/x-gml (not the
# application/gml+xml that the shared database gives *.gml at the default
# weight) and opens in Scrivelle; the menu entry passes the validator
# without a hint; the launcher is installed to be run and the file naming
# the program beside it is not.
#
# The query goes through GIO (the desktop's own look-up, which weighs the
# globs), with the system's data folder ahead of the prefix, as sessions
# that list /usr/share first have it: at the same weight the system's type
# would win. (xdg-mime's generic look-up, File::MimeInfo, reads no weights:
# it takes the system database's type for an extension.)
#
# Usage: desktop_install_test.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
build=$(dirname "$(dirname "$program")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in update-mime-database update-desktop-database desktop-file-validate xdg-mime gio; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install: $(tail -5 "$work/install.log")"
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_DATA_DIRS="/usr/share:$prefix/share" XDG_CURRENT_DESKTOP=GNOME
mkdir -p "$HOME"
printf 'x = 1;\r\n' >"$work/script.gml"
type=$(xdg-mime query filetype "$work/script.gml")
[ "$type" = text/x-gml ] || fail "a script is of the type '$type'"
handler=$(xdg-mime query default text/x-gml)
[ "$handler" = scrivelle.desktop ] || fail "GML scripts open with '$handler'"

entry="$prefix/share/applications/scrivelle.desktop"
said=$(desktop-file-validate "$entry" 2>&1) || fail "the menu entry is not valid: $said"
[ -z "$said" ] || fail "the validator says: $said"

# The syntax check from the command line, beside the program; it runs
# from there.
[ -x "$prefix/bin/scrivelle-check" ] || fail "scrivelle-check is not installed beside the program"
"$prefix/bin/scrivelle-check" "$work/script.gml" || fail "the installed scrivelle-check fails a valid script"

if [ -e "$prefix/lib/scrivelle/scrivelle.exe" ]; then
    [ -x "$prefix/lib/scrivelle/scrivelle.exe" ] || fail "the installed launcher may not be run"
    [ -f "$prefix/lib/scrivelle/scrivelle.native" ] || fail "no scrivelle.native beside the launcher"
    [ ! -x "$prefix/lib/scrivelle/scrivelle.native" ] || fail "scrivelle.native is installed to be run"
fi
echo PASS
