// Reading text out of the lines, and the rules of leading whitespace. The
// changes of the text are the document's (document.h).
#pragma once

#include "coords.h"
#include "line_buffer.h"

#include <string>
#include <string_view>
#include <vector>

namespace scrivelle::textops {

// Splits text at CR LF, lone CR and lone LF (LF CR is two breaks).
std::vector<std::string_view> SplitLines(std::string_view text);

// The position limited to the text: line 1 .. count (1 in the empty
// buffer), column 1 .. length + 1.
Pos ClampToText(const LineBuffer& lines, Pos p);

// The text from a to b (a <= b), columns limited to the line ends, line
// breaks as CR LF.
std::string TextBetween(const LineBuffer& lines, Pos a, Pos b);

// Column blocks: the lines topLeft.line .. bottomRight.line, columns
// topLeft.col up to (not including) bottomRight.col, joined by CR LF.
std::string ColumnText(const LineBuffer& lines, Pos topLeft, Pos bottomRight);

// Leading whitespace: the leading characters with codes 1 to 32.
int LeadingCount(std::string_view line);
// Its width, a tab counting 8 and every other such character 1.
int LeadingWidth(std::string_view line);
// Whether the line's leading whitespace is shorter than `count` characters:
// LeadingCount(line) < count, looking at no more than `count` bytes, for
// walks over many lines.
inline bool IndentShorterThan(std::string_view line, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(line.size())) return true;
        const auto c = static_cast<unsigned char>(line[static_cast<std::size_t>(i)]);
        if (c < 1 || c > 32) return true;
    }
    return false;
}

} // namespace scrivelle::textops
