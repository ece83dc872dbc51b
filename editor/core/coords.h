// Coordinates of the editor core. Lines and columns count from 1, character
// indexes from 0; each has its own type so that the many off-by-one rules of
// the editor cannot be mixed up silently.
#pragma once

#include <compare>
#include <cstdint>

namespace scrivelle {

// A number that counts from 1 (a line, a column, a cell), of a type of its
// own for each Tag: numbers of two kinds neither compare nor convert. They
// add and subtract plain counts, and two of one kind differ by a count.
template <class Tag>
struct Ordinal {
    int v = 1;
    constexpr Ordinal() = default;
    constexpr explicit Ordinal(int value) : v(value) {}
    constexpr auto operator<=>(const Ordinal&) const = default;
    constexpr Ordinal operator+(int n) const { return Ordinal(v + n); }
    constexpr Ordinal operator-(int n) const { return Ordinal(v - n); }
    constexpr int operator-(Ordinal o) const { return v - o.v; }
    // The 0-based offset: how many come before this one.
    constexpr int offset() const { return v - 1; }
    static constexpr Ordinal fromOffset(int offset) { return Ordinal(offset + 1); }
};

// A line number, 1 for the first line.
using LineNo = Ordinal<struct LineTag>;

// A column, 1 for the first character of a line. A tab counts as one column.
// Its offset() is the 0-based offset of the character within its line.
using ColNo = Ordinal<struct ColumnTag>;

// A display column: a cell of the view, 1 for the first. A tab takes the
// cells up to the next tab stop, so on a line with tabs the display column of
// a character lies right of its ColNo; the two never mix. Its offset() is the
// number of cells left of the column.
using DisplayCol = Ordinal<struct DisplayColumnTag>;

// A position in the whole text counted from 0, in which every line break
// counts as two characters (CR LF) whatever the file's own line breaks.
struct CharIndex {
    std::int64_t v = 0;
    constexpr CharIndex() = default;
    constexpr explicit CharIndex(std::int64_t value) : v(value) {}
    constexpr auto operator<=>(const CharIndex&) const = default;
};

// A caret position: line and column, ordered as in the text.
struct Pos {
    LineNo line;
    ColNo col;
    constexpr Pos() = default;
    constexpr Pos(LineNo l, ColNo c) : line(l), col(c) {}
    constexpr auto operator<=>(const Pos&) const = default;
};

// The caret may stand beyond the end of a line up to this column.
inline constexpr int kMaxScrollWidth = 1024;
inline constexpr ColNo kMaxCaretCol{kMaxScrollWidth + 1};

} // namespace scrivelle
