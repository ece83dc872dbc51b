# The harness of the end-to-end tests, sourced by each *_test.sh: a private
# Xvfb with openbox, the program started on a script, and helpers to wait
# for windows, close the program and compare files. The test script sets
# passes the program's path as the first argument of `source`.
program=$(readlink -f "$1")
work=$(mktemp -d)
pids=()

cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A display number nobody uses.
display=
for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=$n
        break
    fi
done
[ -n "$display" ] || fail "no free display number"
export DISPLAY=":$display"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# Should this script be killed outright (no trap runs then), the server and
# the window manager go too; the program ends with its display.
(
    trap - EXIT
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    kill "${pids[@]}" 2>/dev/null
) >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

# Waits for a window whose title matches the regular expression; prints it.
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits until the program ends and checks that its exit status is 0. (Not
# in a subshell: only this shell can wait for its child.)
expect_exit_0() {
    for _ in $(seq 100); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app" 2>/dev/null && fail "the program did not end ($1)"
    local status=0
    wait "$app" || status=$?
    [ "$status" = 0 ] || fail "exit status $status ($1)"
}

start_program() {
    "$program" "$1" >"$work/program.log" 2>&1 &
    app=$!
    pids+=("$app")
    main=$(wait_window '^Scrivelle v 1\.2$') || fail "the main window did not appear"
    xdotool windowactivate --sync "$main"
    sleep 0.2
}

# Closes the main window the way a user does: Alt+F4 through the window
# manager.
close_by_wm() {
    xdotool windowactivate --sync "$main"
    xdotool key --clearmodifiers alt+F4
}

expect_bytes() {
    local file=$1 expected=$2
    printf '%b' "$expected" >"$work/expected"
    cmp "$work/expected" "$file" || fail "$file holds $(od -c "$file" | head -5)"
}


# Saves a picture of the whole screen to build/screenshots/NAME.png, for a
# person to look at.
screenshot() {
    local dir
    dir="$(dirname "$program")/../screenshots"
    mkdir -p "$dir"
    import -window root "$dir/$1.png" 2>/dev/null || true
}
