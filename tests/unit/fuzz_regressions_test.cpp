// Faults that the fuzz targets in tests/fuzz found, each kept as the
// smallest case that shows it.
#include "editor_fixture.h"

#include <gtest/gtest.h>

namespace scrivelle {
namespace {

using fixture::Lines;
using fixture::Make;

// Typing into the empty buffer with the caret beyond column 1 pads the new
// line with blanks; Undo must take the blanks back with the character.
TEST(FuzzRegressions, UndoOfTypingPastTheEndOfTheEmptyBufferRemovesThePadding)
{
    EditorState s;
    SetCaret(s, Pos(1, 3));
    TypeChar(s, 'x');
    ASSERT_EQ(Lines(s), std::vector<std::string>{"  x"});
    Undo(s);
    EXPECT_EQ(WholeText(s), "");
    Redo(s);
    EXPECT_EQ(Lines(s), std::vector<std::string>{"  x"});
}

// Moving whole lines down in line mode: the drop column is no column of the
// dropped lines, and the anchor must stay within its line.
TEST(FuzzRegressions, LineModeDropKeepsTheAnchorWithinItsLine)
{
    EditorState s = Make({"x", "", "", "abcdef"});
    s.selectionMode = SelectionMode::Line;
    s.anchor = Pos(1, 1);
    s.caret = Pos(2, 1);
    DropSelection(s, Pos(4, 5), false);
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"", "x", "", "abcdef"}));
    EXPECT_LE(s.anchor.col.v, s.lineLength(s.anchor.line) + 1);
    EXPECT_EQ(s.anchor, Pos(2, 1));
}

} // namespace
} // namespace scrivelle
