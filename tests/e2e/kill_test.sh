#!/usr/bin/env bash
# SIGKILL at random moments of the save, in the real program, on both of
# its paths: a new file renamed over the script, and the script written in
# place (it has a second name). The save starts with SIGTERM; the kill comes
# a random moment later, within about the time a whole save takes. After
# every kill the script holds the whole old text or the whole new one, or
# the copy NAME.unsaved-PID-XXXXXX holds the whole new text (or, killed
# between taking its name and filling it, nothing); a later save removes
# the temporary files the killed ones left. The test counts the kills that
# came in the middle of a write.
#
# Usage: kill_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

kills=50 # per path

# A script of about 4 MB with line feeds and one CR LF: the load takes
# CR LF as its line break, so the save writes every break as CR LF, a text
# that differs from the old one in every line.
old="$work/old.gml"
new="$work/new.gml"
{
    printf 'first line\r\n'
    for i in $(seq 100000); do printf 'var line_%06d = "some text for the line";\n' "$i"; done
} >"$old"
sed 's/\r$//; s/$/\r/' "$old" >"$new" # CR LF everywhere (the last line is empty)

# Starts the program on a fresh script; waits for its window.
fresh_start() {
    cp "$old" "$script"
    [ "$1" = in-place ] && ln -f "$script" "$script.second"
    "$program" "$script" >"$work/program.log" 2>&1 &
    app=$!
    pids+=("$app")
    wait_window '^Scrivelle v 1\.2$' >/dev/null || fail "the main window did not appear"
}

for path in rename in-place; do
    dir="$work/$path"
    mkdir "$dir"
    script="$dir/script.gml"

    # When the write happens here: from SIGTERM, watched until the program
    # ends, the moments the save's own files (its temporary file, the copy)
    # are first and last seen. (Watched with the shell's own glob and clock:
    # nothing is started meanwhile.)
    fresh_start $path
    shopt -s nullglob
    kill -TERM "$app"
    t0=${EPOCHREALTIME/./}
    first=0 last=0
    while kill -0 "$app" 2>/dev/null; do
        own=("$dir"/.script.gml.save-* "$script".unsaved-*)
        if [ ${#own[@]} -gt 0 ]; then
            now=${EPOCHREALTIME/./}
            [ "$first" = 0 ] && first=$((now - t0))
            last=$((now - t0))
        fi
    done
    shopt -u nullglob
    wait_for_end "the timed save ($path)"
    [ "$status" = 0 ] || fail "the timed save ended with $status ($path)"
    cmp -s "$new" "$script" || fail "the timed save wrote something else ($path)"
    [ "$last" -gt 0 ] || fail "the save's files were never seen ($path)"
    # Kills fall anywhere from the SIGTERM to as long again after the write.
    span=$((last + (last - first) + 1000)) # microseconds

    middle=0 finished=0 before=0
    for i in $(seq $kills); do
        fresh_start $path
        kill -TERM "$app"
        wait_us=$((((RANDOM << 15) | RANDOM) % span))
        sleep "$(printf '%d.%06d' $((wait_us / 1000000)) $((wait_us % 1000000)))"
        kill -KILL "$app" 2>/dev/null || true
        status=0
        wait "$app" 2>/dev/null || status=$?
        copy=$(find "$dir" -maxdepth 1 -name "script.gml.unsaved-$app-??????")
        [ "$(printf '%s' "$copy" | grep -c .)" -le 1 ] || fail "kill $i ($path): more than one copy: $copy"
        [ -n "$copy" ] || copy="$dir/no copy"
        temps=$(find "$dir" -maxdepth 1 -name ".script.gml.save-$app-*" | wc -l)
        if cmp -s "$old" "$script"; then
            what=old
        elif cmp -s "$new" "$script"; then
            what=new
        else
            [ -f "$copy" ] || fail "kill $i ($path): the script holds neither text, and there is no copy"
            what=neither
        fi
        if [ -s "$copy" ]; then
            cmp -s "$new" "$copy" || fail "kill $i ($path): the copy is not the whole new text"
        elif [ -f "$copy" ] && [ $what = neither ]; then
            fail "kill $i ($path): the script holds neither text, and its copy is empty"
        fi
        [ $path = in-place ] && { cmp -s "$script" "$script.second" || fail "kill $i ($path): the names differ"; }
        if [ "$status" != 137 ]; then
            finished=$((finished + 1))
        elif [ "$temps" -gt 0 ] || [ -f "$copy" ] || [ $what = neither ]; then
            middle=$((middle + 1))
        else
            before=$((before + 1))
        fi
        rm -f "$copy"
    done
    echo "$path: $kills kills, $middle in the middle of a write, $before before or after it, $finished after the program ended (the write took from $((first / 1000)) to $((last / 1000)) ms after SIGTERM here)"
    [ "$middle" -gt 0 ] || fail "no kill came in the middle of a write ($path)"

    # A save that is let finish removes what the killed ones left.
    fresh_start $path
    kill -TERM "$app"
    wait_for_end "the last save ($path)"
    [ "$status" = 0 ] || fail "the last save ended with $status ($path)"
    cmp -s "$new" "$script" || fail "the last save wrote something else ($path)"
    left=$(find "$dir" -maxdepth 1 -name '.script.gml.save-*' | wc -l)
    [ "$left" = 0 ] || fail "the last save left $left temporary files ($path): $(ls -A "$dir")"
done

echo PASS
