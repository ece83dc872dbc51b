#!/usr/bin/env bash
# Shows that the Qt and the PCRE2 built for Windows into the cache
# (scripts/windows_deps.sh) work: cross-builds the two programs of
# deps_check/ against them, lays them out with exactly the DLLs and plugins
# of the cache's deploy.txt, and runs them under Wine in a fresh 64-bit
# prefix on an X server of this run's own. The PCRE2 program must match
# through the JIT; the Qt window must come up with Qt's Windows platform
# plugin and the Windows style, its regular expression matched, and end
# with status 0. A screenshot of the window is left for a look.
#
# Usage: deps_check.sh [--build-deps] [OUT_DIR [SCREENSHOT]]
#   --build-deps  builds the cache first when it is not there (minutes);
#                 without it, a missing cache makes the check skipped (77).
#   OUT_DIR       the build and the laid-out programs (build/windows-deps-check)
#   SCREENSHOT    the PNG of the window (build/screenshots/windows-deps-check.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_deps=0
if [ "${1:-}" = --build-deps ]; then
    build_deps=1
    shift
fi
out=$(mkdir -p "${1:-$root/build/windows-deps-check}" && cd "${1:-$root/build/windows-deps-check}" && pwd)
screenshot=${2:-$root/build/screenshots/windows-deps-check.png}
mkdir -p "$(dirname "$screenshot")"
screenshot=$(cd "$(dirname "$screenshot")" && pwd)/$(basename "$screenshot")

. "$root/scripts/windows_deps.sh"
if [ "$build_deps" = 1 ]; then
    scrivelle_install "${SCRIVELLE_WINDOWS_DEPS_CHECK_PACKAGES[@]}"
    scrivelle_windows_deps
fi
status=0
scrivelle_windows_deps_locate || status=$?
if [ "$status" -ne 0 ]; then
    echo "skipped: Qt for Windows is not built yet (scripts/windows_deps.sh builds it)"
    exit 77
fi
deps=$SCRIVELLE_WINDOWS_DEPS
for tool in wine wineserver Xvfb openbox import xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (Debian: ${SCRIVELLE_WINDOWS_DEPS_CHECK_PACKAGES[*]} openbox)"
        exit 77
    fi
done

echo "== Building the checks against $deps"
cmake -S "$root/tests/windows/deps_check" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$deps/lib/cmake/Qt6/qt.toolchain.cmake" >"$out/configure.log" 2>&1 || {
    tail -30 "$out/configure.log"
    exit 1
}
cmake --build "$out/build" >"$out/build.log" 2>&1 || {
    tail -30 "$out/build.log"
    exit 1
}

# The programs as a user gets them: the DLLs beside them, the plugins in
# their folders beside them, nothing else.
rm -rf "$out/deploy"
mkdir -p "$out/deploy"
cp "$out/build/hello_widgets.exe" "$out/build/pcre2_check.exe" "$out/deploy/"
while read -r file; do
    case $file in
    bin/*) cp "$deps/$file" "$out/deploy/" ;;
    plugins/*)
        mkdir -p "$out/deploy/$(dirname "${file#plugins/}")"
        cp "$deps/$file" "$out/deploy/${file#plugins/}"
        ;;
    *) echo "FAIL: unknown kind of file in deploy.txt: $file" && exit 1 ;;
    esac
done <"$deps/deploy.txt"

# Xvfb with openbox, a home and a work folder of the run's own.
. "$root/tests/e2e/lib.sh" "$out/deploy/hello_widgets.exe"
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
cd "$work"
wine wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -5 "$work/wineboot.log")"
[ -d "$WINEPREFIX/drive_c/windows/syswow64" ] || fail "the prefix is not a 64-bit one"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

echo "== PCRE2"
# A console program under Wine ends its lines with CR LF.
pcre2_status=0
pcre2_output=$(wine "$out/deploy/pcre2_check.exe" 2>&1 | tr -d "\r") || pcre2_status=$?
[ "$pcre2_status" -eq 0 ] || fail "pcre2_check ended with status $pcre2_status: $pcre2_output"
echo "$pcre2_output"
grep -qx 'PCRE2 OK' <<<"$pcre2_output" || fail "PCRE2 did not match as it should"

echo "== Qt Widgets"
reports="$work/reports"
mkdir -p "$reports"
# Wine names each DLL it loads (+loaddll): every one that is not Wine's own
# must come from the program's folder, none from the cache or elsewhere.
WINEDEBUG=-all,+loaddll wine "$out/deploy/hello_widgets.exe" "$(windows_path "$reports")" >"$work/hello.log" 2>&1 &
hello=$!
pids+=("$hello")
for _ in $(seq 600); do
    [ ! -e "$reports/shown" ] || break
    kill -0 "$hello" 2>/dev/null || fail "the Qt program ended before its window was drawn: $(tail -5 "$work/hello.log")"
    sleep 0.1
done
[ -e "$reports/shown" ] || fail "the Qt window was not drawn within 60 s"
cat "$reports/shown"
grep -qx 'platform=windows' "$reports/shown" || fail "not Qt's Windows platform plugin"
grep -qx 'style=windowsvista' "$reports/shown" || fail "not the Windows style plugin"
grep -qx 'regex=Привет|6|4' "$reports/shown" || fail "Qt's regular expression did not match"
window=$(wait_window '^Scrivelle Qt for Windows$') || fail "no window with the program's title on the display"
sleep 1
import -window root "$screenshot"
echo "screenshot: $screenshot"
touch "$reports/quit"
hello_status=0
wait "$hello" || hello_status=$?
[ "$hello_status" -eq 0 ] || fail "the Qt program ended with status $hello_status"
sed -n 's/.*Loaded L"\([^"]*\)" at .*: native$/\1/p' "$work/hello.log" | sed 's/\\\\/\\/g' | sort -u >"$work/native.txt"
echo "DLLs of its own the program loaded:"
sed 's/^/  /' "$work/native.txt"
grep -q 'platforms\\qwindows.dll$' "$work/native.txt" || fail "Wine did not list the DLLs the program loaded"
deploy_path=$(windows_path "$out/deploy")
while read -r dll; do
    [ "${dll#"$deploy_path"\\}" != "$dll" ] || fail "$dll was loaded from outside the program's folder"
done <"$work/native.txt"
echo PASS
