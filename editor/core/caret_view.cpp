/*
 * Computes how far the view may scroll and moves the state's top line and left column to follow
 * the caret or a jump target. The scrolling functions pick a position first and leave the range to
 * ClampView, which therefore runs last. Sideways everything goes through DisplayColumnAt, so tabs
 * count by their drawn width.
 */
#include "caret_view.h"

#include "text_columns.h"

#include <algorithm>
#include <string_view>

namespace scrivelle {

namespace {

std::string_view LineText(const EditorState& s, LineNo n)
{
    return n.v >= 1 && n.v <= s.lines().count() ? s.lines().text(n) : std::string_view();
}

} // namespace

DisplayCol DisplayColumnAt(const EditorState& s, Pos p) { return DisplayColumn(LineText(s, p.line), p.col); }

DisplayCol CaretExtent(const EditorState& s) { return DisplayColumnAt(s, Pos(s.caret.line, s.caretLimit(s.caret.line))); }

void ClampView(EditorState& s)
{
    s.topLine = std::clamp(s.topLine, LineNo(1), s.lastTopLine());
    // With an extent of 100 and 80 visible columns the last left column is 21, which puts column
    // 100 at the right edge.
    const DisplayCol lastLeft = std::max(DisplayCol(1), CaretExtent(s) - (std::max(1, s.visibleColumns) - 1));
    s.leftColumn = std::clamp(s.leftColumn, DisplayCol(1), lastLeft);
}

void ScrollCaretIntoView(EditorState& s)
{
    const Pos c = s.caret;
    const int rows = std::max(1, s.visibleLines);
    if (c.line < s.topLine) s.topLine = c.line;
    else if (c.line - s.topLine >= rows) s.topLine = c.line - (rows - 1);

    const int cols = std::max(1, s.visibleColumns);
    const DisplayCol d = DisplayColumnAt(s, c);
    if (d < s.leftColumn) s.leftColumn = d;
    else if (d - s.leftColumn >= cols) s.leftColumn = d - (cols - 1);

    ClampView(s);
}

bool LineInView(const EditorState& s, LineNo n) { return n >= s.topLine && n - s.topLine < std::max(1, s.visibleLines); }

void ShowWithContext(EditorState& s, LineNo n, bool wasInView)
{
    const int rows = std::max(1, s.visibleLines);
    // A small view gets less context: 5 rows give 2, so the margins above and below cannot
    // conflict.
    const int context = std::min(kContextLines, (rows - 1) / 2);
    if (!wasInView) {
        s.topLine = n - rows / 2;
    } else if (n - s.topLine < context) {
        s.topLine = n - context;
    } else if (s.topLine.v + rows - 1 - n.v < context) {
        s.topLine = n - (rows - 1 - context);
    }
    ClampView(s);
}

} // namespace scrivelle
