// Scripts for the tests of the helpers that read GML around the caret: the
// lines of a text with the caret marked "|" and one more place marked "^"
// (both taken out), and the highlighter's rule for where a line starts
// inside a block comment.
#pragma once

#include "core/coords.h"
#include "core/highlight_line_states.h"
#include "core/line_buffer.h"
#include "language/code_blocks.h"

#include <optional>
#include <string>
#include <vector>

namespace scrivelle::test {

struct MarkedText {
    LineBuffer lines;
    Pos caret;
    std::optional<Pos> mark; // where "^" stood
};

inline void Fill(MarkedText& out, const std::vector<std::string>& lines)
{
    for (const std::string& raw : lines) {
        std::string line;
        const LineNo n(out.lines.count() + 1);
        for (const char c : raw) {
            if (c == '|') out.caret = Pos(n, ColNo::fromOffset(static_cast<int>(line.size())));
            else if (c == '^') out.mark = Pos(n, ColNo::fromOffset(static_cast<int>(line.size())));
            else line += c;
        }
        out.lines.insert(LineNo(out.lines.count() + 1), line);
    }
}

inline gml::StartsInComment HighlighterStarts(const LineBuffer& lines)
{
    return [&lines](LineNo n) { return StartStateByFullPass(lines, n) == LineState::BlockComment; };
}

} // namespace scrivelle::test
