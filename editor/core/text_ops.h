// The primitive changes of the buffer that every command is built from.
// None of them records undo: the commands do that.
#pragma once

#include "editor_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace scrivelle::textops {

// Splits text at CR LF, lone CR and lone LF (LF CR is two breaks).
std::vector<std::string_view> SplitLines(std::string_view text);

// Inserts text at p, first padding the line with blanks when p stands beyond
// its end; in the empty buffer line 1 is made first. Returns the position
// just after the inserted text.
Pos InsertText(EditorState& s, Pos p, std::string_view text);
// The text from a to b (a <= b), columns limited to the line ends, line
// breaks as CR LF.
std::string TextBetween(const EditorState& s, Pos a, Pos b);
// Removes the text from a to b and returns it.
std::string RemoveText(EditorState& s, Pos a, Pos b);

// Column blocks: the lines topLeft.line .. bottomRight.line, columns
// topLeft.col up to (not including) bottomRight.col.
std::string ColumnText(const EditorState& s, Pos topLeft, Pos bottomRight);
std::string RemoveColumn(EditorState& s, Pos topLeft, Pos bottomRight);
// Inserts the lines of text one below the other, each at column at.col,
// adding lines at the end of the buffer as needed. Returns the position just
// after the last inserted piece.
Pos InsertColumn(EditorState& s, Pos at, std::string_view text);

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
