// Which columns of a line are selected, for drawing and for the mouse.
#include "core/selected_columns.h"

#include "editor_fixture.h"
#include "pos_at.h"

#include <gtest/gtest.h>

using namespace scrivelle;
using fixture::Make;

namespace {

// Columns count from 1, so -1 can't be mistaken for a real end column, nor for the 0 that marks a
// line without a span.
constexpr int kToBorder = -1; // the span runs to the right border

// One selection and one line to ask about. The anchor and caret stand in the order the selection
// was made, so a backwards case swaps them and expects the same span.
struct SpanCase {
    const char* what;
    SelectionMode mode;
    Pos anchor;
    Pos caret;
    int line;
    int from; // 0: the line has no selected column
    // The first column after the span: from 1:2 to 1:4 the span is 2 to 4, which covers columns 2
    // and 3.
    int to;
};

// Lines: "abcd", "", "xy", "0123456789".
TEST(SelectedColumns, PerModeAndLine)
{
    // In normal mode a selected line break counts as one more column after the text: "abcd"
    // selected from column 3 into a later line gives 3 to 6, for c, d and the break at 5. An
    // anchor at 3:9 on "xy" is pulled back to the break, giving 3 to 4. Column mode pulls nothing
    // back: the same line gives 7 to 12.
    const SpanCase cases[] = {
        {"no selection", SelectionMode::Normal, At(1, 2), At(1, 2), 1, 0, 0},
        {"within one line", SelectionMode::Normal, At(1, 2), At(1, 4), 1, 2, 4},
        {"backwards", SelectionMode::Normal, At(1, 4), At(1, 2), 1, 2, 4},
        {"a line above", SelectionMode::Normal, At(2, 1), At(3, 2), 1, 0, 0},
        {"a line below", SelectionMode::Normal, At(1, 1), At(2, 1), 3, 0, 0},
        {"first line, its break", SelectionMode::Normal, At(1, 3), At(3, 2), 1, 3, 6},
        {"an empty middle line shows its break", SelectionMode::Normal, At(1, 3), At(3, 2), 2, 1, 2},
        {"last line up to the caret", SelectionMode::Normal, At(1, 3), At(3, 2), 3, 1, 2},
        {"last line at column 1", SelectionMode::Normal, At(1, 3), At(3, 1), 3, 0, 0},
        {"just the break", SelectionMode::Normal, At(1, 5), At(2, 1), 1, 5, 6},
        {"from beyond the end: from just after it", SelectionMode::Normal, At(3, 9), At(4, 1), 3, 3, 4},
        {"column block", SelectionMode::Column, At(1, 2), At(4, 5), 2, 2, 5},
        {"column block backwards", SelectionMode::Column, At(4, 5), At(1, 2), 4, 2, 5},
        {"column block beyond the ends", SelectionMode::Column, At(1, 7), At(3, 12), 3, 7, 12},
        {"column block of no width", SelectionMode::Column, At(1, 3), At(4, 3), 2, 0, 0},
        {"line mode, a line inside", SelectionMode::Line, At(1, 3), At(3, 1), 2, 1, kToBorder},
        {"line mode, the caret's line", SelectionMode::Line, At(1, 3), At(3, 1), 3, 1, kToBorder},
        {"line mode, outside", SelectionMode::Line, At(1, 3), At(3, 1), 4, 0, 0},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditorState s = Make({"abcd", "", "xy", "0123456789"});
        s.selectionMode = c.mode;
        // Set directly, so a case can place an end beyond its line's text.
        s.anchor = c.anchor;
        s.caret = c.caret;
        const auto span = SelectedColumns(s, LineNo(c.line));
        // These cases end here, as there is no span to read below.
        if (c.from == 0) {
            EXPECT_FALSE(span);
            continue;
        }
        // An assertion, because the lines below read through the span; a failure ends the test and
        // skips the remaining cases.
        ASSERT_TRUE(span);
        EXPECT_EQ(span->from, ColNo(c.from));
        // The end is optional in itself: a span without one has no last column to compare.
        if (c.to == kToBorder) EXPECT_FALSE(span->to);
        else EXPECT_EQ(span->to, ColNo(c.to));
    }
}

// A press in the selection starts a drag only on a selected character: in
// normal mode not on a selected line break nor beyond the line's end; in the
// other modes on every selected cell.
TEST(SelectedColumns, TheCellsThatAPressFindsSelected)
{
    const struct {
        const char* what;
        SelectionMode mode;
        Pos anchor, caret, cell;
        bool selected;
    } cases[] = {
        {"a selected character", SelectionMode::Normal, At(1, 2), At(3, 2), At(1, 4), true},
        {"before the selection", SelectionMode::Normal, At(1, 2), At(3, 2), At(1, 1), false},
        {"the selected break", SelectionMode::Normal, At(1, 2), At(3, 2), At(1, 5), false},
        {"an empty selected line", SelectionMode::Normal, At(1, 2), At(3, 2), At(2, 1), false},
        {"the caret's cell", SelectionMode::Normal, At(1, 2), At(3, 2), At(3, 2), false},
        {"left of the caret", SelectionMode::Normal, At(1, 2), At(3, 2), At(3, 1), true},
        {"column block beyond an end", SelectionMode::Column, At(1, 2), At(3, 6), At(3, 5), true},
        {"column block, its right edge", SelectionMode::Column, At(1, 2), At(3, 6), At(2, 6), false},
        {"line mode beyond an end", SelectionMode::Line, At(1, 2), At(2, 1), At(2, 40), true},
        {"line mode, a line outside", SelectionMode::Line, At(1, 2), At(2, 1), At(3, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorState s = Make({"abcd", "", "xy", "0123456789"});
        s.selectionMode = c.mode;
        s.anchor = c.anchor;
        s.caret = c.caret;
        // A mismatch here doesn't stop the loop, so one run reports every failing cell by its
        // name.
        EXPECT_EQ(CellSelected(s, c.cell), c.selected);
    }
}

} // namespace
