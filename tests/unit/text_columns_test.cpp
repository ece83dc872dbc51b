// Character columns and the display columns they are drawn at: a tab reaches
// the next multiple of 8 cells, past the line's end every column is one cell.
#include "core/text_columns.h"

#include <gtest/gtest.h>

#include <concepts>
#include <string_view>
#include <type_traits>

using namespace scrivelle;

namespace {

// The two kinds of column do not mix.
static_assert(!std::is_convertible_v<ColNo, DisplayCol> && !std::is_convertible_v<DisplayCol, ColNo>);
static_assert(!std::is_constructible_v<DisplayCol, ColNo> && !std::is_constructible_v<ColNo, DisplayCol>);
static_assert(!std::equality_comparable_with<ColNo, DisplayCol>);
static_assert(!std::is_convertible_v<int, DisplayCol>);
// Nor do lines and columns.
static_assert(!std::is_convertible_v<LineNo, ColNo> && !std::is_constructible_v<ColNo, LineNo>);
static_assert(!std::equality_comparable_with<LineNo, ColNo> && !std::equality_comparable_with<LineNo, DisplayCol>);
static_assert(!std::is_convertible_v<int, LineNo> && !std::is_convertible_v<int, ColNo>);

struct ColumnCase {
    std::string_view line;
    int col;
    int display;
};

TEST(TextColumns, CharacterAndDisplayColumnsMapBothWays)
{
    const ColumnCase cases[] = {
        {"", 1, 1},
        {"", 4, 4},
        {"abc", 2, 2},
        {"abc", 4, 4},
        {"abc", 6, 6},
        {"\tx", 1, 1},
        {"\tx", 2, 9},
        {"\tx", 3, 10},
        {"\tx", 5, 12},
        {"x\tM", 2, 2},
        {"x\tM", 3, 9},
        {"abcdefg\tM", 9, 9},   // a tab after 7 cells takes one
        {"abcdefgh\tM", 10, 17}, // a tab on a tab stop takes all 8
        {"\t\t", 3, 17},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.line << "\" column " << c.col);
        EXPECT_EQ(DisplayColumn(c.line, ColNo(c.col)), DisplayCol(c.display));
        EXPECT_EQ(ColumnAtDisplay(c.line, DisplayCol(c.display)), ColNo(c.col));
    }
}

// A boundary inside a tab goes to the nearer edge of the tab; a tie to its
// left edge.
TEST(TextColumns, ABoundaryInsideATabGoesToItsNearerEdge)
{
    const ColumnCase cases[] = {
        {"\tx", 1, 2}, {"\tx", 1, 5}, {"\tx", 2, 6}, {"\tx", 2, 8},
        {"ab\tx", 3, 5}, {"ab\tx", 3, 6}, {"ab\tx", 4, 7},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.line << "\" display column " << c.display);
        EXPECT_EQ(ColumnAtDisplay(c.line, DisplayCol(c.display)), ColNo(c.col));
    }
}

// The cell after a character: a tab runs to the next multiple of 8 (a whole
// 8 from a tab stop), everything else, blanks and control bytes too, one.
TEST(TextColumns, ATabAdvancesToTheNextTabStop)
{
    const struct {
        char c;
        int cell;
        int after;
    } cases[] = {
        {'\t', 0, 8}, {'\t', 1, 8}, {'\t', 7, 8}, {'\t', 8, 16}, {'\t', 15, 16}, {'\t', 1023, 1024},
        {'x', 0, 1}, {'x', 7, 8}, {' ', 8, 9}, {'\v', 3, 4}, {'\0', 5, 6}, {'\xA0', 9, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << int(static_cast<unsigned char>(c.c)) << " at cell " << c.cell);
        EXPECT_EQ(CellAfter(c.c, c.cell), c.after);
    }
}

} // namespace
