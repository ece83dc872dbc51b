# Sourced by the scripts that run the core's Windows programs under Wine:
# skips (status 77) when the program was not built or Wine is not there,
# then makes a Wine prefix of the run's own in a fresh folder, $work, which
# goes when the script ends, after the run's own clean-up, cleanup_more
# (a function the script may define again).
#
# Usage: . wine_prefix.sh PROGRAM_EXE
program=$1
if [ ! -f "$program" ]; then
    echo "skipped: $program was not built (it needs the Debian packages g++-mingw-w64-x86-64-posix and googletest)"
    exit 77
fi
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "skipped: Wine is not installed (the Debian packages wine and wine64)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/scrivelle-windows-core.XXXXXX")
# A Wine prefix of this run's own, without the prompts to install .NET and
# a browser engine; a UTF-8 locale, so that names outside ASCII reach the
# disk as they are.
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
cleanup_more() { :; }
cleanup() {
    wineserver -k 2>/dev/null || true
    cleanup_more
    rm -rf "$work"
}
trap cleanup EXIT

wine wineboot -i >"$work/wineboot.log" 2>&1 || {
    echo "wineboot failed:"
    tail -5 "$work/wineboot.log"
    exit 1
}
