// The rows of an open completion popup: how many entries it shows, which one
// is selected, which one stands in the first visible row and how many rows
// are visible; and how keys, the wheel and the scroll bar move them. Every
// move of the selection scrolls it just into view.
#pragma once

#include <optional>

namespace scrivelle {

class CompletionRows {
public:
    static constexpr int kWheelNotch = 120;

    // A new shown list of `count` entries: the top row back into range and
    // the first entry selected (none when the list is empty).
    void setList(int count);

    int count() const { return count_; }
    std::optional<int> selected() const { return selected_; }
    int top() const { return top_; }
    int rowsShown() const { return rows_; }
    // The scroll bar: enabled only when the entries do not all fit; its
    // range is 0 to maxTop().
    bool scrollable() const { return count_ > rows_; }
    int maxTop() const { return count_ > rows_ ? count_ - rows_ : 0; }

    // After a resize: the number of whole rows that fit (at least 1).
    void setRowsShown(int rows);

    void selectPrevious() { moveBy(-1); }
    void selectNext() { moveBy(1); }
    void selectFirst();
    void selectLast();
    void pageUp() { moveBy(-rows_); }
    void pageDown() { moveBy(rows_); }
    // The entry in visible row `row`; false (and nothing changes) when the
    // row lies below the last entry or outside the visible rows.
    bool selectVisibleRow(int row);

    // Wheel movement in units of 1/120 notch, forward positive. Each full
    // notch moves the selection by `lineCount` (or a page when `page`, when
    // lineCount is not positive, or when it exceeds the rows shown): up to
    // the first entry at most, and not at all when it would pass the last.
    // What is left below a full notch waits for the next turn.
    void wheel(int delta, int lineCount, bool page);
    void resetWheel() { wheelRest_ = 0; }

    // The scroll bar moved the list; a selection that left the visible rows
    // follows to the nearest visible row.
    void scrollTo(int top);

private:
    void moveBy(int delta);
    void select(int index);
    void scrollToSelection();

    int count_ = 0;
    std::optional<int> selected_;
    int top_ = 0;
    int rows_ = 8;
    int wheelRest_ = 0;
};

} // namespace scrivelle
