// What the object name box of the "Applies to" bar may hold: one line of the
// script's code page, as a one-line edit box holds one line. An edit that
// puts several lines in (a paste) keeps what comes before the first line
// break; a NUL ends the text put in as a line break does; and a character
// that the script cannot hold is shown as "?", the character the header
// gets for it. So what the box shows is what the header gets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivelle {

struct NameBoxText {
    std::u16string text;
    std::size_t caret = 0;
    friend bool operator==(const NameBoxText&, const NameBoxText&) = default;
};

// The box's text after an edit that left `text` with the caret at `caret`,
// both in UTF-16 units as the box counts them. Before the edit the box held
// one line, so a line break (CR or LF) or NUL now standing before the caret
// was put in by the edit, whose text ends at the caret: from there up to the
// caret everything goes. One standing after the caret (a text set whole,
// with the caret elsewhere) ends the text. Every character for which
// `scriptHolds` says no becomes "?".
NameBoxText OneScriptLine(std::u16string_view text, std::size_t caret, bool (*scriptHolds)(char32_t));

} // namespace scrivelle
