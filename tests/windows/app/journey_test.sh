#!/usr/bin/env bash
# Editing in the Windows program as a user does it, under Wine, started by
# the stand-in host: Find and Replace with Replace All, typing taken back by
# Undo, a column block copied and pasted, the clipboard shared with another
# Windows program in the private block format ("SynEdit Control Block
# Type") beside plain text with CR LF, a syntax mark in the gutter, a
# completion popup; the bytes the host reads back after the close tell.
#
# Usage: journey_test.sh ZIP HELPERS SCREENSHOTS
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$@"

start_host 'scr_journey.gml'
wait_program "journey"
locate_text

# Find and Replace: Ctrl+H on "a" at the start, the replacement typed,
# Replace All (Alt+A), Escape back to the editor.
press ctrl+Home ctrl+h
find=$(wait_window '^Find and Replace$') || fail "Ctrl+H opened no \"Find and Replace\" window"
wait_focus "$find"
press alt+p
type_text 'alpha'
press alt+a
sleep 0.3
screenshot windows_journey_find
press Escape
wait_gone "$find" || fail "Escape did not close the window"
wait_focus "$main"

# Typing, and one Undo takes all of it back.
press ctrl+End
type_text 'qq'
press ctrl+z

# A column block of two by two, "ph"/"= ", copied; the other program reads
# both formats.
press ctrl+shift+c ctrl+Home Right Right shift+Down shift+Right shift+Right ctrl+c
clip="$work/clip"
mkdir -p "$clip"
wine "$helpers/clipboard.exe" get "$(windows_path "$clip")" || fail "the clipboard could not be read"
expect_bytes "$clip/block" '\002ph\r\n= \0'
expect_bytes "$clip/text" 'ph\r\n= '
# Pasted in front of the two lines, as a column again.
press ctrl+shift+n ctrl+Home ctrl+v

# A line block that the other program puts there pastes as a whole line
# above the caret's line.
printf 'from afar' >"$work/line-block"
wine "$helpers/clipboard.exe" put 1 "$(windows_path "$work/line-block")" || fail "the clipboard could not be written"
press ctrl+End ctrl+v

# A syntax mark: ")" in front of line 2 starts no statement; a moment after,
# the gutter beside it is red.
red_in_gutter() {
    local y=$((text_y + ($1 - 1) * cell_h))
    import -window root -crop "36x${cell_h}+$((text_x - 40))+$y" -depth 8 txt:- 2>/dev/null |
        awk -F'#' 'function digit(c) { return index("0123456789ABCDEF", c) - 1 }
                   function hex(s) { return digit(substr(s, 1, 1)) * 16 + digit(substr(s, 2, 1)) }
                   NR > 1 { r = hex(substr($2, 1, 2)); g = hex(substr($2, 3, 2)); b = hex(substr($2, 5, 2));
                            if (r > 180 && g < 90 && b < 90) n++ }
                   END { print n + 0 }'
}
marked() { [ "$(red_in_gutter "$1")" -lt 20 ] || echo yes; }
unmarked() { [ "$(red_in_gutter "$1")" -gt 0 ] || echo yes; }
[ "$(red_in_gutter 2)" = 0 ] || fail "line 2 is marked before the typo"
press ctrl+Home Down Home
type_text ')'
wait_first marked 2 >/dev/null || fail "no mark beside line 2 after the typo"
screenshot windows_journey_syntax_mark
press BackSpace
wait_first unmarked 2 >/dev/null || fail "the mark stayed after the typo was mended"

# A completion popup: "dr" at the end opens the functions popup, Tab takes
# its first entry.
press ctrl+End Return
type_text 'dr'
popup=$(wait_popup) || fail "no completion popup after \"dr\""
screenshot windows_journey_completion
press Tab
wait_gone "$popup" || fail "Tab left the popup open"

close_by_wm
expect_host_done 0 'phalpha = 1;\r\nfrom afar\r\n= b = 2;\r\ndraw_sprite(sprite,subimg,x,y) ' "journey"
echo PASS
