#!/usr/bin/env bash
# The core's unit tests built for Windows, run under Wine: in a Wine prefix
# of their own in a fresh folder, with a small disk to fill when the run may
# mount one (as root: a tmpfs, named to the tests in SCRIVELLE_SMALL_DISK).
# Ends with status 77, skipped, when the program was not built or Wine is
# not there.
#
# Usage: core_tests.sh CORE_TESTS_EXE [GTEST_OPTIONS...]
set -euo pipefail
. "$(dirname "$0")/wine_prefix.sh" "$1"
shift

disk="$work/disk"
cleanup_more() { umount "$disk" 2>/dev/null || true; }
mkdir "$disk"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
    export SCRIVELLE_SMALL_DISK="Z:${disk//\//\\}"
fi
wine "$program" "$@"
