#!/usr/bin/env bash
# The first run: in a fresh copy of the sources where everything is already
# installed, ./run without a script installs nothing, builds the program and
# opens it on a fresh copy of the example script in build/, and says which
# file it opened; the sources stay as they were. Right after, the README's
# install (cmake --install build --prefix P) installs every file its table
# names.
#
# Usage: first_run_test.sh PROGRAM (only the harness uses it; ./run builds
# its own)
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
source_dir=$(readlink -f "$(dirname "$0")/../..")

# A fresh copy: the files that a clone of the repository has (with the
# changes not committed yet), or all but build/ where there is no
# repository.
clone="$work/clone"
mkdir "$clone"
if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        tar -C "$source_dir" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$clone" -xf -
else
    tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$clone" -xf -
fi
[ -x "$clone/run" ] || fail "the copy has no ./run"
sources() { (cd "$clone" && find . -path ./build -prune -o -type f -print0 | sort -z | xargs -0 md5sum); }
before=$(sources)

# Anything that would install stops the test: apt-get and sudo that say
# they were called.
stubs="$work/stubs"
mkdir "$stubs"
for tool in apt-get sudo; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/installs"\nexit 1\n' "$tool" "$work" >"$stubs/$tool"
    chmod +x "$stubs/$tool"
done

(cd "$clone" && PATH="$stubs:$PATH" exec ./run) >"$work/run.log" 2>&1 &
run_pid=$!
pids+=("$run_pid")
for _ in $(seq 1200); do
    visible_window_named '^Scrivelle v 1\.2$' | grep -q . && break
    kill -0 "$run_pid" 2>/dev/null || fail "./run ended without opening the program: $(tail -20 "$work/run.log")"
    sleep 0.5
done
main=$(wait_window '^Scrivelle v 1\.2$') || fail "the main window did not appear: $(tail -20 "$work/run.log")"
[ ! -e "$work/installs" ] || fail "./run tried to install: $(cat "$work/installs")"
activate "$main"
screenshot first_run
# No failure box: the example opened.
[ -z "$(visible_window_named '^scrivelle$')" ] || fail "a failure box is open"
example="$clone/build/example.gml"
cmp -s "$example" "$clone/scripts/example.gml" || fail "build/example.gml is not a fresh copy of the example"
grep -qF "opening $example" "$work/run.log" || fail "./run did not say which file it opened: $(tail -5 "$work/run.log")"

# The editor shows it: typed text lands in that copy at the close, and the
# example in the sources stays as it was.
press ctrl+Home
type_text 'x'
close_by_wm
wait "$run_pid" || fail "./run ended with status $?"
[ "$(head -c 3 "$example")" = 'x//' ] || fail "the edit did not reach build/example.gml"
[ "$(sources)" = "$before" ] || fail "the sources changed"

# The install, as the README gives it, right after ./run.
prefix="$work/prefix"
(cd "$clone" && cmake --install build --prefix "$prefix") >"$work/install.log" 2>&1 ||
    fail "the install after ./run failed: $(tail -5 "$work/install.log")"
installed=(bin/scrivelle bin/scrivelle-check share/applications/scrivelle.desktop
    share/mime/packages/scrivelle-gml.xml share/icons/hicolor/32x32/apps/scrivelle.png)
# The launcher where ./run built it (its compiler is there).
[ ! -f "$clone/build/bin/scrivelle.exe" ] || installed+=(lib/scrivelle/scrivelle.exe lib/scrivelle/scrivelle.native)
for file in "${installed[@]}"; do
    [ -f "$prefix/$file" ] || fail "the install after ./run lacks $file"
done
# The README's table names every file the install makes.
table=$(sed -n '/^## Installing/,/^## /p' "$source_dir/README.md" | grep -o '^| `[^`]*`' | sed 's/^| `//; s/`$//')
for file in "${installed[@]}"; do
    grep -qxF "$file" <<<"$table" || fail "the README's install table does not name $file"
done
[ "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)" = "$(printf '%s\n' "${installed[@]}" | sort)" ] ||
    fail "the install made $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
"$prefix/bin/scrivelle-check" "$clone/scripts/example.gml" || fail "the installed scrivelle-check fails the example"
echo PASS
