// The selection and the visible rows of an open popup.
#include "core/completion_rows.h"

#include <gtest/gtest.h>

using namespace scrivelle;

namespace {

CompletionRows Rows(int count, int shown = 8)
{
    CompletionRows r;
    r.setRowsShown(shown);
    r.setList(count);
    return r;
}

TEST(CompletionRows, NewListSelectsTheFirstEntryAndBringsTheTopBack)
{
    CompletionRows r = Rows(100);
    r.selectLast();
    EXPECT_EQ(r.top(), 92);
    r.setList(20);
    EXPECT_EQ(r.selected(), 0);
    EXPECT_EQ(r.top(), 0);
    r.setList(0);
    EXPECT_FALSE(r.selected().has_value());
    EXPECT_EQ(r.top(), 0);
    // Moves on an empty list change nothing.
    r.selectNext();
    r.pageDown();
    r.wheel(-120, 3, false);
    EXPECT_FALSE(r.selected().has_value());
}

TEST(CompletionRows, KeysStopAtTheEndsAndScrollJustIntoView)
{
    CompletionRows r = Rows(20);
    r.selectPrevious();
    EXPECT_EQ(r.selected(), 0);
    for (int i = 0; i < 8; ++i) r.selectNext();
    EXPECT_EQ(r.selected(), 8);
    EXPECT_EQ(r.top(), 1); // shown as the bottom row
    r.pageDown();
    EXPECT_EQ(r.selected(), 16);
    EXPECT_EQ(r.top(), 9);
    r.pageDown();
    EXPECT_EQ(r.selected(), 19);
    EXPECT_EQ(r.top(), 12);
    r.pageUp();
    EXPECT_EQ(r.selected(), 11);
    EXPECT_EQ(r.top(), 11); // shown as the top row
    r.pageUp();
    r.pageUp();
    EXPECT_EQ(r.selected(), 0);
    EXPECT_EQ(r.top(), 0);
    r.selectLast();
    EXPECT_EQ(r.selected(), 19);
    r.selectFirst();
    EXPECT_EQ(r.selected(), 0);
}

TEST(CompletionRows, ScrollBarRangeAndEnabling)
{
    EXPECT_FALSE(Rows(8).scrollable());
    EXPECT_EQ(Rows(8).maxTop(), 0);
    EXPECT_TRUE(Rows(9).scrollable());
    EXPECT_EQ(Rows(9).maxTop(), 1);
}

TEST(CompletionRows, ScrollBarPullsTheSelectionToTheNearestVisibleRow)
{
    CompletionRows r = Rows(50);
    r.selectNext(); // entry 1
    r.scrollTo(10);
    EXPECT_EQ(r.top(), 10);
    EXPECT_EQ(r.selected(), 10);
    r.selectVisibleRow(7); // entry 17
    r.scrollTo(2);
    EXPECT_EQ(r.selected(), 9);
    r.scrollTo(99);
    EXPECT_EQ(r.top(), 42);
    r.scrollTo(36); // entry 42 is still visible: it stays selected
    EXPECT_EQ(r.selected(), 42);
}

TEST(CompletionRows, PressSelectsTheRowUnderThePointerOnly)
{
    CompletionRows r = Rows(5);
    EXPECT_TRUE(r.selectVisibleRow(3));
    EXPECT_EQ(r.selected(), 3);
    EXPECT_FALSE(r.selectVisibleRow(5)); // below the last entry
    EXPECT_EQ(r.selected(), 3);
}

TEST(CompletionRows, WheelMovesByTheLineCountPerFullNotch)
{
    CompletionRows r = Rows(20);
    r.selectVisibleRow(2); // the third entry
    r.wheel(120, 3, false);
    EXPECT_EQ(r.selected(), 0); // stops at the first
    r.wheel(-120, 3, false);
    EXPECT_EQ(r.selected(), 3); // the fourth

    // Movement below a notch waits; the rest carries over.
    r.wheel(-60, 3, false);
    EXPECT_EQ(r.selected(), 3);
    r.wheel(-90, 3, false);
    EXPECT_EQ(r.selected(), 6);
    r.wheel(-90, 3, false); // 30 + 90 makes the next notch
    EXPECT_EQ(r.selected(), 9);

    // A move past the last entry leaves the selection where it is.
    r.selectLast();
    r.selectPrevious(); // 18
    r.wheel(-120, 3, false);
    EXPECT_EQ(r.selected(), 18);
}

TEST(CompletionRows, WheelMovesAPageWithCtrlOrALargeLineCount)
{
    CompletionRows r = Rows(40);
    r.wheel(-120, 3, true);
    EXPECT_EQ(r.selected(), 8);
    r.wheel(-120, 9, false); // more lines than rows: a page
    EXPECT_EQ(r.selected(), 16);
    r.wheel(-120, 0, false); // a screen at a time
    EXPECT_EQ(r.selected(), 24);
    r.wheel(240, 3, false); // two notches at once
    EXPECT_EQ(r.selected(), 18);
}

TEST(CompletionRows, ResizeKeepsTheSelectionInView)
{
    CompletionRows r = Rows(30);
    r.selectLast();
    EXPECT_EQ(r.top(), 22);
    r.setRowsShown(12);
    EXPECT_EQ(r.top(), 18);
    r.setRowsShown(3);
    EXPECT_EQ(r.top(), 27);
    EXPECT_EQ(r.selected(), 29);
    r.setRowsShown(0);
    EXPECT_EQ(r.rowsShown(), 1);
    EXPECT_EQ(r.top(), 29);
}

} // namespace
