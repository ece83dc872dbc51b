// Where a popup opens, how tall it is, and how its frame snaps to rows.
#include "core/completion_placement.h"

#include <gtest/gtest.h>

using namespace scrivelle;

namespace {

constexpr PopupMetrics kMetrics{13, 17, 4, 16}; // row, title, frame, scroll bar

struct PlaceCase {
    const char* name;
    int x, y, lineHeight, width, rows;
    int desktopWidth, desktopHeight;
    PopupRect expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PopupPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PopupPlacement, StaysOnTheDesktop)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PlacePopup(c.x, c.y, c.lineHeight, c.width, c.rows, kMetrics, c.desktopWidth, c.desktopHeight),
              c.expected);
}

// Height of 8 rows: 8 * 13 + 17 + 8 = 129.
INSTANTIATE_TEST_SUITE_P(
    Completion, PopupPlacement,
    ::testing::ValuesIn(std::vector<PlaceCase>{
        {"BelowTheCaret", 100, 200, 15, 260, 8, 1024, 768, {100, 200, 260, 129}},
        {"JustFitsOnTheRight", 764, 200, 15, 260, 8, 1024, 768, {764, 200, 260, 129}},
        {"MovedLeftFromTheRightEdge", 900, 200, 15, 260, 8, 1024, 768, {759, 200, 260, 129}},
        {"NeverLeftOfZero", 100, 200, 15, 260, 8, 200, 768, {0, 200, 260, 129}},
        {"JustFitsAtTheBottom", 100, 639, 15, 260, 8, 1024, 768, {100, 639, 260, 129}},
        // Above the caret's line: its bottom edge 2 pixels above the line.
        {"AboveTheLineNearTheBottom", 100, 700, 15, 260, 8, 1024, 768, {100, 700 - 129 - 15 - 2, 260, 129}},
        {"NeverAboveZero", 100, 100, 15, 260, 8, 1024, 120, {100, 0, 260, 129}},
        {"BothEdges", 1000, 760, 15, 260, 8, 1024, 768, {759, 614, 260, 129}},
        {"KeptSize", 10, 10, 15, 300, 12, 1024, 768, {10, 10, 300, 12 * 13 + 25}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PopupSize, RowsFromAnOuterHeight)
{
    EXPECT_EQ(PopupHeight(kMetrics, 8), 129);
    EXPECT_EQ(RowsForHeight(kMetrics, 129), 8);
    EXPECT_EQ(RowsForHeight(kMetrics, 129 + 12), 8); // between two rows: the smaller
    EXPECT_EQ(RowsForHeight(kMetrics, 129 + 13), 9);
    EXPECT_EQ(RowsForHeight(kMetrics, 10), 1); // at least one
    EXPECT_EQ(PopupMinimumWidth(kMetrics), 24);

    const PopupMetrics untitled{13, 0, 4, 16};
    EXPECT_EQ(PopupHeight(untitled, 2), 34);
}

TEST(PopupSize, DraggingTheFrameSnapsToWholeRows)
{
    const PopupRect start{100, 200, 260, 129};
    // Bottom edge down by 20: one more row; the top stays.
    EXPECT_EQ(ResizePopup(start, EdgeBottom, 0, 20, kMetrics), (PopupRect{100, 200, 260, 142}));
    // Top edge up by 30: two more rows; the bottom stays.
    EXPECT_EQ(ResizePopup(start, EdgeTop, 0, -30, kMetrics), (PopupRect{100, 200 + 129 - 155, 260, 155}));
    // Far up from the bottom: one row at least.
    EXPECT_EQ(ResizePopup(start, EdgeBottom, 0, -500, kMetrics), (PopupRect{100, 200, 260, 38}));
    // Width: the right edge moves freely down to the minimum; the left
    // edge keeps the right one in place.
    EXPECT_EQ(ResizePopup(start, EdgeRight, 41, 0, kMetrics), (PopupRect{100, 200, 301, 129}));
    EXPECT_EQ(ResizePopup(start, EdgeRight, -400, 0, kMetrics), (PopupRect{100, 200, 24, 129}));
    EXPECT_EQ(ResizePopup(start, EdgeLeft, 400, 0, kMetrics), (PopupRect{336, 200, 24, 129}));
    // A corner does both.
    EXPECT_EQ(ResizePopup(start, EdgeRight | EdgeBottom, 10, 13, kMetrics), (PopupRect{100, 200, 270, 142}));
}

} // namespace
