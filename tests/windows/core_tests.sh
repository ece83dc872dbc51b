#!/usr/bin/env bash
# The core's unit tests built for Windows, run under Wine: in a Wine prefix
# of their own in a fresh folder, with a small disk to fill when the run may
# mount one (as root: a tmpfs, named to the tests in SCRIVELLE_SMALL_DISK).
# Ends with status 77, skipped, when the program was not built or Wine is
# not there.
#
# Usage: core_tests.sh CORE_TESTS_EXE [GTEST_OPTIONS...]
set -euo pipefail
program=$1
shift
if [ ! -f "$program" ]; then
    echo "skipped: $program was not built (it needs the Debian packages g++-mingw-w64-x86-64-posix and googletest)"
    exit 77
fi
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "skipped: Wine is not installed (the Debian packages wine and wine64)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/scrivelle-windows-core.XXXXXX")
disk="$work/disk"
# A Wine prefix of this run's own, without the prompts to install .NET and
# a browser engine; a UTF-8 locale, so that names outside ASCII reach the
# disk as they are.
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
cleanup() {
    wineserver -k 2>/dev/null || true
    umount "$disk" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

wine wineboot -i >"$work/wineboot.log" 2>&1 || {
    echo "wineboot failed:"
    tail -5 "$work/wineboot.log"
    exit 1
}
mkdir "$disk"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
    export SCRIVELLE_SMALL_DISK="Z:${disk//\//\\}"
fi
wine "$program" "$@"
