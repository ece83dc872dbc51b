// Coordinates of the editor core. Lines and columns count from 1, character
// indexes from 0; each has its own type so that the many off-by-one rules of
// the editor cannot be mixed up silently.
#pragma once

#include <compare>
#include <cstdint>

namespace scrivelle {

// A line number, 1 for the first line.
struct LineNo {
    int v = 1;
    constexpr LineNo() = default;
    constexpr explicit LineNo(int value) : v(value) {}
    constexpr auto operator<=>(const LineNo&) const = default;
    constexpr LineNo operator+(int n) const { return LineNo(v + n); }
    constexpr LineNo operator-(int n) const { return LineNo(v - n); }
    constexpr int operator-(LineNo o) const { return v - o.v; }
};

// A column, 1 for the first character of a line. A tab counts as one column.
struct ColNo {
    int v = 1;
    constexpr ColNo() = default;
    constexpr explicit ColNo(int value) : v(value) {}
    constexpr auto operator<=>(const ColNo&) const = default;
    constexpr ColNo operator+(int n) const { return ColNo(v + n); }
    constexpr ColNo operator-(int n) const { return ColNo(v - n); }
    constexpr int operator-(ColNo o) const { return v - o.v; }
    // The 0-based offset of the character at this column within its line.
    constexpr int offset() const { return v - 1; }
    static constexpr ColNo fromOffset(int offset) { return ColNo(offset + 1); }
};

// A display column: a cell of the view, 1 for the first. A tab takes the
// cells up to the next tab stop, so on a line with tabs the display column of
// a character lies right of its ColNo; the two never mix.
struct DisplayCol {
    int v = 1;
    constexpr DisplayCol() = default;
    constexpr explicit DisplayCol(int value) : v(value) {}
    constexpr auto operator<=>(const DisplayCol&) const = default;
    constexpr DisplayCol operator+(int n) const { return DisplayCol(v + n); }
    constexpr DisplayCol operator-(int n) const { return DisplayCol(v - n); }
    constexpr int operator-(DisplayCol o) const { return v - o.v; }
    // The 0-based cell: the number of cells left of this column.
    constexpr int offset() const { return v - 1; }
    static constexpr DisplayCol fromOffset(int offset) { return DisplayCol(offset + 1); }
};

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
    constexpr Pos(int l, int c) : line(l), col(c) {}
    constexpr auto operator<=>(const Pos&) const = default;
};

// The caret may stand beyond the end of a line up to this column.
inline constexpr int kMaxScrollWidth = 1024;
inline constexpr ColNo kMaxCaretCol{kMaxScrollWidth + 1};

} // namespace scrivelle
