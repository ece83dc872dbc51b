#!/usr/bin/env bash
# Completion as a user meets it, in the real program: half a second after a
# letter the functions popup opens, and Tab, Enter, a double click on an
# entry and a blank each complete (Tab and a blank through the end of the
# word, the blank typed after); "(" after a letter opens the constants popup
# with "argument" selected instead, and "(" typed into the open functions
# popup completes up to the caret and opens nothing.
#
# Usage: journey_completion_test.sh PROGRAM
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"

script="$work/completion.gml"
printf 'dXYZ rest\n' >"$script"
start_program "$script"

# Types a trigger text and waits for the popup it opens; sets $popup. The
# popup that the last key closed has gone first.
open_popup() {
    for _ in $(seq 50); do
        [ -n "$(program_windows_of_type UTILITY)" ] || break
        sleep 0.1
    done
    [ -z "$(program_windows_of_type UTILITY)" ] || fail "a popup stayed open before \"$1\""
    type_text "$1"
    popup=$(wait_popup) || fail "no popup after \"$1\""
}

# Tab inside a word: "dr" then Tab replaces "drXYZ" up to the blank.
press ctrl+Home Right
open_popup 'r'
press Tab

# Enter takes the selected entry and breaks no line.
press ctrl+End
open_popup 'ab'
press Return

# A double click on the second row completes with that entry. The rows are
# 12 pixels high, 8 of them above the popup's 4-pixel bottom frame.
press Return
open_popup 'dr'
read -r px py pw ph < <(window_geometry "$popup")
row_top=$((py + ph - 4 - 8 * 12))
xdotool mousemove $((px + 40)) $((row_top + 12 + 6)) click --repeat 2 --delay 80 1
wait_gone "$popup" || fail "the double click left the popup open"

# A blank completes and is typed after the entry.
press Return
open_popup 'dr'
type_text ' '

# "(" right after a letter ends the functions popup's wait and opens the
# constants popup on the empty text after it, "argument" first.
press Return
open_popup 'f('
screenshot journey_completion_constants
press Return

# "(" into the open functions popup: the entry, then "(", and no popup.
press Return
open_popup 'abs'
type_text '('
# Nothing may open: the pause outlasts the popups' 500 ms opening delay.
sleep 0.8
[ -z "$(program_windows_of_type UTILITY)" ] || fail "a popup opened after \"(\" completed"
screenshot journey_completion

close_by_wm
expect_exit_0 "after completing"
expect_bytes "$script" 'draw_sprite(sprite,subimg,x,y)  rest\nabs(x)\ndraw_sprite_ext(sprite,subimg,x,y,xscale,yscale,rot,color,alpha) \ndraw_sprite(sprite,subimg,x,y)  \nf(argument\nabs(x)('
echo PASS
