// Go to line: a caret move to column 1 of a line by its number.
#include "editor_fixture.h"

#include "core/moves.h"
#include "pos_at.h"

#include <gtest/gtest.h>

namespace scrivelle {
namespace {

using fixture::Make;

TEST(GoToLine, CaretToColumnOneOfTheLineClamped)
{
    EditorState s = Make({"a", "b", "c"}, At(1, 2));
    s.anchor = At(1, 1);
    moves::GoToLine(s, 2);
    EXPECT_EQ(s.caret, At(2, 1));
    EXPECT_FALSE(s.hasSelection());
    moves::GoToLine(s, 99999999999LL);
    EXPECT_EQ(s.caret, At(3, 1));
    moves::GoToLine(s, 0);
    EXPECT_EQ(s.caret, At(1, 1));
}

} // namespace
} // namespace scrivelle
