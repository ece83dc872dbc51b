#!/usr/bin/env bash
# The argument hint and the bracket colours as a user meets them, in the
# real program: typing draw_sprite_ext( shows its entry in a tip just above
# the caret's line, from the call's name, beside the constants popup that
# "(" opens below the line; the tip stays while the arguments are typed,
# goes on Escape and comes back with the caret, goes while another window
# is active and comes back with the focus, and goes when the caret leaves
# the call. The text comes back as typed: the tip takes no key.
#
# Usage: journey_argument_hint_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/hint.gml"
printf 'x = 1;\n' >"$script"
start_program "$script"
locate_text

tip_window() { program_windows_of_type TOOLTIP; }
wait_tip() { wait_first tip_window; }
# The colour of the screen's pixel at X Y, as #RRGGBB.
pixel_at() {
    import -window root "$work/screen.png" 2>/dev/null
    convert "$work/screen.png" -crop "1x1+$1+$2" txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}
# The top left corner of the cell of LINE, COL, inside it, where no glyph is drawn.
cell_corner() { echo $((text_x + ($2 - 1) * cell_w + 1)) $((text_y + ($1 - 1) * cell_h + 1)); }
soft='#C8DCF0'  # a bracket and its partner
error='#FFC4C4' # a bracket without one

no_tip() {
    for _ in $(seq 30); do
        [ -n "$(tip_window)" ] || return 0
        sleep 0.1
    done
    return 1
}

# The caret on line 2 (empty), then the call's name. The functions popup
# that the letters open is closed before "(": the name is typed as it is.
press ctrl+End
type_text 'draw_sprite_ext'
popup=$(wait_popup) || fail "no functions popup after the name"
press Escape
wait_gone "$popup" || fail "Escape left the functions popup open"
[ -z "$(tip_window)" ] || fail "a tip before the call's ("

type_text '('
tip=$(wait_tip) || fail "no tip after draw_sprite_ext("
# "(" opens the constants popup below the line half a second later; the tip
# above the line stays beside it.
popup=$(wait_popup) || fail "no constants popup after ("
[ -n "$(tip_window)" ] || fail "the popup below the line hid the tip"
read -r tx ty tw th < <(window_geometry "$tip")
read -r px py _ _ < <(window_geometry "$popup")
line_top=$((text_y + cell_h))
[ "$((ty + th))" -le "$line_top" ] && [ "$((ty + th))" -ge "$((line_top - 3))" ] ||
    fail "the tip ($tx,$ty ${tw}x$th) does not stand just above line 2 (top $line_top)"
[ "$tx" = "$text_x" ] || fail "the tip starts at x $tx, not at the call's name ($text_x)"
[ "$py" -ge "$line_top" ] || fail "the popup opened above the line"
screenshot journey_argument_hint_open
# "(" has no partner yet.
[ "$(pixel_at $(cell_corner 2 16))" = "$error" ] || fail "the unclosed ( is $(pixel_at $(cell_corner 2 16)), not $error"
press Escape
wait_gone "$popup" || fail "Escape left the constants popup open"
[ -n "$(tip_window)" ] || fail "the Escape that closed the popup hid the tip too"

# The arguments, the fourth being typed: the tip stays, "y" in bold.
type_text 'spr, 0, x, y'
[ -n "$(tip_window)" ] || fail "the tip went while arguments were typed"
screenshot journey_argument_hint_fourth

# Escape hides it, and does nothing else; the caret's next move brings it back.
press Escape
no_tip || fail "Escape left the tip"
press Left
wait_tip >/dev/null || fail "the tip did not come back with the caret"

# Another window takes the focus: the tip goes, and comes back with it.
xmessage -name other 'another window' &
other=$!
pids+=("$other")
box=$(wait_window '^other$') || fail "the other window did not appear"
activate "$box"
no_tip || fail "the tip stayed while another window was active"
kill "$other"
activate "$main"
wait_tip >/dev/null || fail "the tip did not come back with the focus"

# Past the entry's nine arguments: the whole entry in the error colour.
press End
type_text ', 1, 1, 0, c_white, 1, 2'
[ -n "$(tip_window)" ] || fail "the tip went past the count"
screenshot journey_argument_hint_past_count

# The call closed: the caret after ")" is in no call, and the bracket and
# its partner get their background.
press BackSpace BackSpace BackSpace
type_text ')'
no_tip || fail "the tip stayed after the call's )"
screenshot journey_argument_hint_closed
for col in 16 50; do
    [ "$(pixel_at $(cell_corner 2 $col))" = "$soft" ] || fail "the bracket at 2:$col is $(pixel_at $(cell_corner 2 $col)), not $soft"
done

close_by_wm
expect_exit_0 "after the call"
expect_bytes "$script" 'x = 1;\ndraw_sprite_ext(spr, 0, x, y, 1, 1, 0, c_white, 1)'
echo PASS
