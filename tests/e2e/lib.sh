# The harness of the end-to-end tests, sourced by each *_test.sh: a private
# Xvfb with openbox (and more on request), the program started on a script,
# and helpers to wait for windows, close the program and compare files. The
# test script passes the program's path as the first argument of `source`.
program=$(readlink -f "$1")
work=$(mktemp -d)
pids=()
mounts=() # file systems a test mounted under $work, unmounted at the end

cleanup() {
    local pid m
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || continue
        # A program that does not end on SIGTERM (a failed test's, held by
        # a box) is killed after 5 s.
        (sleep 5 && kill -KILL "$pid") >/dev/null 2>&1 &
        local killer=$!
        wait "$pid" 2>/dev/null || true
        kill "$killer" 2>/dev/null || true
    done
    for m in "${mounts[@]}"; do
        umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A part of the test that cannot run here (a right or a tool this machine
# does not give): says so and goes on. A test with such parts ends with
# pass_or_skip.
skipped=()
skip_part() {
    echo "SKIP: $*"
    skipped+=("$*")
}

# The end of a test that got here: PASS, or, when parts were skipped, the
# status 77, which ctest counts as skipped: the test has not shown all it
# checks.
pass_or_skip() {
    if [ ${#skipped[@]} -gt 0 ]; then
        echo "SKIPPED: ${#skipped[@]} part(s) could not run here; the others passed"
        exit 77
    fi
    echo PASS
}

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Starts an X server of the test's own (Xvfb, which picks a display number
# nobody uses and writes it down once it takes connections) with openbox,
# and makes it the display of everything started from here on; sets
# display (the number), DISPLAY and xvfb_pid. Returns once openbox manages
# the screen and has finished starting: it names itself on the root window
# before it takes over the windows already there, and a window mapped in
# between can stay unmapped for good. The harness starts one; a test may
# start more. (-noreset: the server stays as it is when its last client
# leaves, as the first look for the window manager does, instead of
# resetting under the next one.)
start_display() {
    displays_started=$((${displays_started:-0} + 1))
    local chosen="$work/display-$displays_started"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$chosen" >"$chosen-xvfb.log" 2>&1 &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    display=$(wait_first display_number "$chosen") || fail "Xvfb did not start: $(tail -5 "$chosen-xvfb.log")"
    export DISPLAY=":$display"
    openbox --startup "touch '$chosen-wm-started'" >"$work/openbox-$display.log" 2>&1 &
    local wm=$!
    pids+=("$wm")
    # Should this script be killed outright (no trap runs then), the server
    # and the window manager go too; the program ends with its display.
    (
        trap - EXIT
        while kill -0 $$ 2>/dev/null; do sleep 1; done
        kill "$xvfb_pid" "$wm" 2>/dev/null
    ) >/dev/null 2>&1 &
    pids+=($!)
    wait_first window_manager >/dev/null || fail "openbox did not take the display: $(tail -5 "$work/openbox-$display.log")"
    wait_first file_there "$chosen-wm-started" >/dev/null ||
        fail "openbox did not finish starting: $(tail -5 "$work/openbox-$display.log")"
}

# Prints "yes" once the file exists (for wait_first).
file_there() { [ ! -e "$1" ] || echo yes; }

# The display number in the file that Xvfb's -displayfd wrote, once its
# line is complete.
display_number() {
    if [ "$(wc -l <"$1")" -ge 1 ]; then head -1 "$1"; fi
}

# The window through which a window manager says it runs (a freshly started
# openbox sets it once it has taken the root window), or nothing.
window_manager() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o 'window id # 0x[0-9a-f]*' || true
}

# Waits for a window whose title matches the regular expression; prints it.
wait_window() {
    wait_first visible_window_named "$1"
}

visible_window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }

# Runs the command every 0.1 s, for up to 10 s, until it prints something;
# prints the first line of that.
wait_first() {
    local id
    for _ in $(seq 100); do
        id=$("$@" | head -1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start_display

# Waits until the window has the keyboard focus: keys typed from then on
# reach it.
wait_focus() {
    wait_first focus_is "$1" >/dev/null || fail "window $1 did not get the focus"
}

focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" != "$1" ] || echo yes; }

# Makes the window the active one and waits until it has the focus.
activate() {
    xdotool windowactivate --sync "$1"
    wait_focus "$1"
}

# Waits up to 10 s until the program ends; sets status to its exit status.
# (Not in a subshell: only this shell can wait for its child.)
wait_for_end() {
    for _ in $(seq 100); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app" 2>/dev/null && fail "the program did not end ($1)"
    status=0
    wait "$app" || status=$?
}

# Waits until the program ends and checks that its exit status is 0.
expect_exit_0() {
    wait_for_end "$1"
    [ "$status" = 0 ] || fail "exit status $status ($1)"
}

start_program() {
    "$program" "$1" >"$work/program.log" 2>&1 &
    app=$!
    pids+=("$app")
    main=$(wait_window '^Scrivelle v 1\.2$') || fail "the main window did not appear"
    activate "$main"
}

# Closes the main window the way a user does: Alt+F4 through the window
# manager.
close_by_wm() {
    xdotool windowactivate --sync "$main"
    xdotool key --clearmodifiers alt+F4
}

# Prints the copy of a text that the program with process id $2 made for
# the script $1 in the folder $3 (beside the script when not given):
# NAME.unsaved-PID-XXXXXX; fails unless there is exactly one.
copy_of() {
    local folder=${3:-$(dirname "$1")} found
    found=$(find "$folder" -maxdepth 1 -name "$(basename "$1").unsaved-$2-??????" 2>/dev/null)
    [ -n "$found" ] && [ "$(printf '%s\n' "$found" | wc -l)" = 1 ] ||
        fail "not one copy of $1 by process $2 in $folder: ${found:-none} ($(ls -A "$folder" 2>&1 | tr '\n' ' '))"
    echo "$found"
}

expect_bytes() {
    local file=$1 expected=$2
    printf '%b' "$expected" >"$work/expected"
    cmp "$work/expected" "$file" || fail "$file holds $(od -c "$file" | head -5)"
}

# As expect_bytes, for a file that the program writes in its own time:
# waits up to 10 s for the bytes first.
wait_bytes() {
    printf '%b' "$2" >"$work/expected"
    wait_first same_file "$work/expected" "$1" >/dev/null || true
    expect_bytes "$1" "$2"
}

same_file() { ! cmp -s "$1" "$2" || echo same; }

# Waits up to 3 s until a picture taken with import's options (for example
# -window root) stays the same for 0.1 s: the program has drawn what it was
# sent. Succeeds anyway after that time; a caret that blinks changes the
# picture only every half second.
wait_still() {
    local before now
    before=$(picture_digest "$@")
    for _ in $(seq 30); do
        sleep 0.1
        now=$(picture_digest "$@")
        [ "$now" != "$before" ] || return 0
        before=$now
    done
}

picture_digest() { import "$@" rgb:- 2>/dev/null | md5sum; }

# Saves a picture of the whole screen to build/screenshots/NAME.png, for a
# person to look at, once the screen has settled.
screenshot() {
    local dir
    dir="$(dirname "$program")/../screenshots"
    mkdir -p "$dir"
    wait_still -window root
    import -window root "$dir/$1.png" 2>/dev/null || true
}

# Starts the program on a script without waiting for a window (a load that
# fails shows its failure box before the main window appears). Further
# arguments are a command that runs the program, e.g. as another user:
#   launch_program "$script" setpriv --reuid=nobody ...
launch_program() {
    local script=$1
    shift
    "$@" "$program" "$script" >"$work/program.log" 2>&1 &
    app=$!
    pids+=("$app")
}

# Waits for the main window and gives it the keyboard; sets $main.
wait_main_window() {
    main=$(wait_window '^Scrivelle v 1\.2$') || fail "the main window did not appear"
    activate "$main"
}

# Prints the ids of the program's visible windows whose window type is $1
# (DIALOG, UTILITY) and, when $2 is given, whose title matches it.
program_windows_of_type() {
    local id type name
    for id in $(xdotool search --onlyvisible --class '^scrivelle$' 2>/dev/null || true); do
        type=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null || true)
        [[ $type == *"_NET_WM_WINDOW_TYPE_$1"* ]] || continue
        name=$(xdotool getwindowname "$id" 2>/dev/null || true)
        [ -z "${2:-}" ] || [[ $name =~ $2 ]] || continue
        echo "$id"
    done
}

# Waits up to 10 s for a window as above; prints its id.
wait_window_of_type() {
    wait_first program_windows_of_type "$@"
}

# The failure box: a dialog captioned with the program title.
wait_failure_box() { wait_window_of_type DIALOG '^scrivelle$'; }
# A completion popup: a tool window.
wait_popup() { wait_window_of_type UTILITY; }

# Prints the ids of the program's popup menus on the screen: its visible
# windows that the window manager does not frame.
program_menus() {
    local id
    for id in $(xdotool search --onlyvisible --class '^scrivelle$' 2>/dev/null || true); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
            echo "$id"
        fi
    done
}

# Waits up to 10 s for a popup menu of the program (one that a click on a
# command button opens); prints its id. Keys typed from then on reach it.
wait_menu() { wait_first program_menus; }

# Waits up to 5 s until the window is no longer shown.
wait_gone() {
    local state
    for _ in $(seq 50); do
        state=$(xwininfo -id "$1" 2>/dev/null || true)
        [[ $state == *IsViewable* ]] || return 0
        sleep 0.1
    done
    return 1
}

# Answers the failure box with Return, its OK button, and waits until it is
# gone.
dismiss_failure_box() {
    xdotool windowactivate --sync "$1"
    xdotool key Return
    wait_gone "$1" || fail "the failure box did not close"
}

# Answers the question box that a close shows over a script another program
# changed: $1 is y (write over it) or n (leave it); $2 says which close; a
# third argument names a screenshot of the box.
answer_changed_question() {
    local box
    box=$(wait_failure_box) || fail "no question box ($2)"
    xdotool windowactivate --sync "$box"
    [ -z "${3:-}" ] || screenshot "$3"
    xdotool key "$1"
    wait_gone "$box" || fail "the question box did not close ($2)"
}

# The program still runs and shows its main window.
expect_still_open() {
    kill -0 "$app" 2>/dev/null || fail "the program ended ($1)"
    xdotool search --onlyvisible --name '^Scrivelle v 1\.2$' >/dev/null 2>&1 || fail "the main window went away ($1)"
}

# Types the way a person does, one key every 30 ms, and lets the program
# catch up. The X server hands the program its input in order, so what comes
# next (more keys, a click, the window manager's close) is handled after
# these keys anyway; but no window tells when the program has handled them,
# and the short pause keeps a test's next look at the screen or the popups
# from coming before that.
type_text() {
    xdotool type --delay 30 "$1"
    sleep 0.1
}

# Presses keys (xdotool key names) one after the other, and lets the program
# catch up as type_text does.
press() {
    xdotool key --delay 40 "$@"
    sleep 0.1
}

# Prints the window's absolute position and size: X Y WIDTH HEIGHT.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# The editor's character cell: Liberation Mono at 13 pixels.
cell_w=8
cell_h=15

# Finds where the editor's text starts on the screen, whatever bars stand
# above it: with the caret at line 1, column 1 and the view at the top,
# Ctrl+G opens the constants popup at the left edge of that cell just below
# line 1, and Escape closes it without changing the text. Sets text_x and
# text_y, the top left of the cell of line 1, column 1.
locate_text() {
    local popup px py
    xdotool key ctrl+Home ctrl+g
    popup=$(wait_popup) || fail "Ctrl+G opened no popup"
    read -r px py _ _ < <(window_geometry "$popup")
    text_x=$px
    text_y=$((py - cell_h))
    xdotool key Escape
    wait_gone "$popup" || fail "Escape did not close the popup"
}

# The screen point in the middle of the cell of LINE, COL (view at the top
# left; locate_text first).
cell_middle() {
    echo $((text_x + ($2 - 1) * cell_w + cell_w / 2)) $((text_y + ($1 - 1) * cell_h + cell_h / 2))
}

# The screen point on the left edge of the cell of LINE, COL: where a click
# or a drop puts the caret in front of that column.
cell_left() {
    echo $((text_x + ($2 - 1) * cell_w + 1)) $((text_y + ($1 - 1) * cell_h + cell_h / 2))
}

# A user of the test's own, 4242 "tester", with a home in the test's folder,
# $tester_home: the password database that the program reads is a copy with
# that user in it, put in place of /etc/passwd in a mount namespace of the
# program's own. Sets as_tester, the command that runs the rest of its
# command line as that user (launch_program "$script" "${as_tester[@]}"),
# and tester_state, the user's state folder, where the copies of texts go
# that no folder beside a script takes. Needs root; returns 1 without it or
# when that user cannot run the program. The test's folder is opened to
# other users for it.
make_tester() {
    [ "$(id -u)" = 0 ] || return 1
    chmod 0711 "$work"
    tester_home="$work/tester"
    mkdir -p "$tester_home"
    chown 4242:4242 "$tester_home"
    chmod 0700 "$tester_home"
    { cat /etc/passwd; echo "tester:x:4242:4242::$tester_home:/bin/sh"; } >"$work/passwd"
    chmod 0644 "$work/passwd"
    cat >"$work/as-tester" <<EOF
#!/bin/sh
mount --bind "$work/passwd" /etc/passwd || exit 99
exec setpriv --reuid=4242 --regid=4242 --clear-groups env HOME=/nowhere XDG_RUNTIME_DIR= "\$@"
EOF
    chmod 0755 "$work/as-tester"
    as_tester=(unshare --mount --propagation private "$work/as-tester")
    tester_state="$tester_home/.local/state/scrivelle"
    "${as_tester[@]}" test -x "$program"
}

# Prints the copy of a text without a script that the program with process
# id $1 made in the folder $2 (untitled-YYYY-MM-DD-HHMMSS.gml.unsaved-PID-XXXXXX,
# named after the program's start); fails unless there is exactly one.
loose_copy_of() {
    local found
    found=$(find "$2" -maxdepth 1 -regextype posix-extended \
        -regex ".*/untitled-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.gml\.unsaved-$1-[A-Za-z0-9]{6}" 2>/dev/null)
    [ -n "$found" ] && [ "$(printf '%s\n' "$found" | wc -l)" = 1 ] ||
        fail "not one copy of a text without a script by process $1 in $2: ${found:-none} ($(ls -A "$2" 2>&1 | tr '\n' ' '))"
    echo "$found"
}
