/*
 * Keeps a selection and a top row in step over a list of entries. Keys, clicks and the wheel go
 * through select(), which moves the selection and then pulls the top row after it. scrollTo()
 * works the other way round, moving the top row first and the selection after it.
 */
#include "completion_rows.h"

#include <algorithm>

namespace scrivelle {

void CompletionRows::setList(int count)
{
    count_ = std::max(0, count);
    top_ = std::clamp(top_, 0, maxTop());
    if (count_ == 0) selected_.reset();
    else select(0);
}

void CompletionRows::setRowsShown(int rows)
{
    rows_ = std::max(1, rows);
    top_ = std::clamp(top_, 0, maxTop());
    scrollToSelection();
}

void CompletionRows::selectFirst()
{
    if (count_ > 0) select(0);
}

void CompletionRows::selectLast()
{
    if (count_ > 0) select(count_ - 1);
}

bool CompletionRows::selectVisibleRow(int row)
{
    const int index = top_ + row;
    if (row < 0 || row >= rows_ || index >= count_) return false;
    select(index);
    return true;
}

void CompletionRows::moveBy(int delta)
{
    if (count_ == 0) return;
    select(selected_.value_or(0) + delta);
}

void CompletionRows::select(int index)
{
    // Needs count_ > 0, since std::clamp must not get an upper bound of -1 under a lower one of 0;
    // the callers check first.
    selected_ = std::clamp(index, 0, count_ - 1);
    scrollToSelection();
}

void CompletionRows::scrollToSelection()
{
    if (!selected_) return;
    if (*selected_ < top_) top_ = *selected_;
    else if (*selected_ >= top_ + rows_) top_ = *selected_ - rows_ + 1;
    top_ = std::clamp(top_, 0, maxTop());
}

void CompletionRows::wheel(int delta, int lineCount, bool page)
{
    wheelRest_ += delta;
    const int step = page || lineCount <= 0 || lineCount > rows_ ? rows_ : lineCount;
    // A delta of 300 from a rest of 0 takes two turns and leaves 60.
    while (wheelRest_ >= kWheelNotch || wheelRest_ <= -kWheelNotch) {
        const bool up = wheelRest_ > 0;
        wheelRest_ += up ? -kWheelNotch : kWheelNotch;
        // An empty list still uses up the notches.
        if (count_ == 0) continue;
        const int from = selected_.value_or(0);
        if (up) select(std::max(0, from - step));
        else if (from + step <= count_ - 1) select(from + step);
    }
}

void CompletionRows::scrollTo(int top)
{
    top_ = std::clamp(top, 0, maxTop());
    if (!selected_) return;
    if (*selected_ < top_) selected_ = top_;
    else if (*selected_ >= top_ + rows_) selected_ = std::min(count_ - 1, top_ + rows_ - 1);
}

} // namespace scrivelle
