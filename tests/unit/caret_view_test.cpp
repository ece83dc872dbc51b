// The view follows the caret: sideways in drawn cells, where a tab is up to
// 8 cells wide, downwards in lines; and it never leaves its range.
#include "editor_fixture.h"

#include "core/caret_view.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <string>

using namespace scrivelle;
using fixture::Make;

namespace {

const std::string kTabsAbc = std::string(10, '\t') + "abc"; // "a" drawn at column 81

// 60 columns from column 22 show columns 22 to 81; Left takes the caret from
// just before "a" (column 81) to just before the last tab (column 73), which
// is still in view, so the view stays.
TEST(CaretView, LeftInsideTheViewKeepsItWhereTabsAreWide)
{
    EditorState s = Make({kTabsAbc}, At(1, 11));
    s.visibleColumns = 60;
    s.leftColumn = DisplayCol(22);
    Execute(s, Command::ecLeft);
    EXPECT_EQ(s.caret, At(1, 10));
    EXPECT_EQ(s.leftColumn, DisplayCol(22));
}

struct ViewCase {
    const char* name;
    std::string line;
    int lineCount;
    int rows, cols;
    int top, left;
    Pos caret;
    int topAfter, leftAfter;
};

void PrintTo(const ViewCase& k, std::ostream* os) { *os << k.name; }

class ScrollCaretIntoViewCase : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ScrollCaretIntoViewCase, MovesTheViewAsLittleAsItTakes)
{
    const ViewCase& k = GetParam();
    EditorState s;
    for (int i = 1; i <= k.lineCount; ++i) RawLines::insertLine(s.doc, LineNo(i), k.line);
    s.caret = s.anchor = k.caret;
    s.visibleLines = k.rows;
    s.visibleColumns = k.cols;
    s.topLine = LineNo(k.top);
    s.leftColumn = DisplayCol(k.left);
    ScrollCaretIntoView(s);
    EXPECT_EQ(s.topLine, LineNo(k.topAfter));
    EXPECT_EQ(s.leftColumn, DisplayCol(k.leftAfter));
}

const ViewCase kViewCases[] = {
    // Sideways, on 10 tabs and "abc": columns count as drawn.
    {"CaretInViewAfterTabs", kTabsAbc, 1, 20, 60, 1, 22, At(1, 10), 1, 22},
    {"CaretLeftOfTheViewGoesToItsFirstColumn", kTabsAbc, 1, 20, 60, 1, 22, At(1, 3), 1, 17},
    {"CaretRightOfTheViewGoesToItsLastColumn", kTabsAbc, 1, 20, 60, 1, 22, At(1, 14), 1, 25},
    {"CaretBeyondTheEndOfATabLine", "\tx", 1, 20, 60, 1, 1, At(1, 100), 1, 48},
    // The view stops where the caret's column limit is its last column.
    {"LeftColumnNeverPassesTheCaretLimit", "ab", 1, 20, 60, 1, 1000, At(1, 1025), 1, 966},
    {"TabsWidenTheRange", "\tab", 1, 20, 60, 1, 1000, At(1, 1025), 1, 973},
    // Downwards: the least scroll that shows the caret's line.
    {"CaretAboveTheView", "x", 30, 10, 60, 5, 1, At(3, 1), 3, 1},
    {"CaretBelowTheView", "x", 30, 10, 60, 5, 1, At(20, 1), 11, 1},
    {"CaretOnTheLastVisibleLine", "x", 30, 10, 60, 5, 1, At(14, 1), 5, 1},
    // A view left below the last top line (lines removed under it) comes back.
    {"TopLineBackToTheLastTopLine", "x", 30, 10, 60, 25, 1, At(26, 1), 21, 1},
};

INSTANTIATE_TEST_SUITE_P(View, ScrollCaretIntoViewCase, ::testing::ValuesIn(kViewCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
