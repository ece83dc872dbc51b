// The mouse in the editor: clicks place the caret, dragging selects (and
// scrolls every 100 ms while the mouse is past an edge), a double click
// selects a word, and dragging the selection moves or copies it.
#include "widgets/script_editor.h"

#include "core/selected_columns.h"
#include "core/text_columns.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace scrivelle {

namespace {

// Rounds down, not towards zero, for a positive `b`: -1 by 16 gives -1, where plain division gives
// 0 and would take a point just above the view for row 0.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

// Gives a caret position for any point, also one outside the viewport: the line is clamped to the
// text and the column to the line's caret limit.
Pos ScriptEditor::PositionAt(QPoint point) const
{
    const int count = state_.lines().count();
    const int row = floorDiv(point.y(), LineHeight());
    const int line = std::clamp(state_.topLine.v + row, 1, std::max(1, count));
    // The cell boundary nearest the mouse.
    const int boundary = floorDiv(point.x() - TextOrigin() + CharWidth() / 2, CharWidth());
    // Half a cell was added before dividing: in cells of 8 pixels, 3 pixels into a cell gives its
    // left boundary, 4 pixels its right one.
    const DisplayCol display = std::max(DisplayCol(1), state_.leftColumn + boundary);
    const std::string_view text = line <= count ? state_.lines().text(LineNo(line)) : std::string_view();
    const ColNo col = ColumnAtDisplay(text, display);
    return Pos(LineNo(line), std::min(col, state_.caretLimit(LineNo(line))));
}

// The character cell under the mouse (not the nearest boundary).
Pos ScriptEditor::cellAt(QPoint point) const
{
    const int count = state_.lines().count();
    const int row = floorDiv(point.y(), LineHeight());
    const int line = state_.topLine.v + row;
    const DisplayCol display = state_.leftColumn + floorDiv(point.x() - TextOrigin(), CharWidth());
    if (line < 1 || line > count || display < DisplayCol(1)) return Pos(LineNo(0), ColNo(0));
    const std::string_view text = state_.lines().text(LineNo(line));
    // Step back to the character whose cells hold `display`.
    ColNo col = ColumnAtDisplay(text, display);
    // For a character several cells wide, such as a tab, the column found can be the one after it.
    // That column starts past `display`, so the character before it holds the cell.
    if (DisplayColumn(text, col) > display) col = col - 1;
    return Pos(LineNo(line), col);
}

bool ScriptEditor::insideSelection(QPoint point) const
{
    // The gutter has to be ruled out by x: with the view scrolled right, a point there would still
    // compute to a valid column, one hidden to the left.
    if (!state_.hasSelection() || point.x() < TextOrigin()) return false;
    const Pos cell = cellAt(point);
    if (cell.line.v < 1) return false;
    return CellSelected(state_, cell);
}

void ScriptEditor::updateCursorShape(QPoint point)
{
    Qt::CursorShape shape = Qt::IBeamCursor;
    // The order decides: the gutter shows the arrow even during a drag, and a drag hides the test
    // for the selection.
    if (point.x() < gutterWidth_) shape = Qt::ArrowCursor;
    else if (draggingText_) shape = QApplication::keyboardModifiers() & Qt::ControlModifier ? Qt::DragCopyCursor : Qt::DragMoveCursor;
    else if (insideSelection(point)) shape = Qt::ArrowCursor;
    if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
}

void ScriptEditor::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint point = e->position().toPoint();
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    pressPoint_ = point;
    // Placing the caret at once would lose the selection that the user may want to drag, so the
    // choice waits for a move or the release. With Shift held the press extends the selection
    // instead.
    if (!shift && insideSelection(point)) {
        dragPending_ = true; // a click or the start of moving the selection
        return;
    }
    const Pos at = PositionAt(point);
    selecting_ = true;
    Apply([&](EditorState& s) { SetCaret(s, at, shift); });
}

void ScriptEditor::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint point = e->position().toPoint();
    // Kept for dragScrollTick, which has no event of its own to read the mouse from.
    lastMousePoint_ = point;
    if (!(e->buttons() & Qt::LeftButton)) {
        updateCursorShape(point);
        return;
    }
    // Until the mouse has gone the platform's drag distance from pressPoint_, the press still
    // counts as a click.
    if (dragPending_ && (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
        dragPending_ = false;
        draggingText_ = true;
    }
    if (draggingText_) {
        dropPos_ = PositionAt(point);
        updateCursorShape(point);
        viewport()->update();
    } else if (selecting_) {
        // Extends from the place where the press set the caret.
        const Pos at = PositionAt(point);
        Apply([&](EditorState& s) { SetCaret(s, at, true); });
    } else {
        // The button is down but nothing is being dragged: the move is still too short, or a
        // double click has ended the selecting.
        return;
    }
    if (viewport()->rect().adjusted(gutterWidth_, 0, 0, 0).contains(point)) dragScrollTimer_.stop();
    else if (!dragScrollTimer_.isActive()) dragScrollTimer_.start();
}

void ScriptEditor::dragScrollTick()
{
    if (!(selecting_ || draggingText_)) {
        dragScrollTimer_.stop();
        return;
    }
    // A mouse held still sends no moves, so each tick works from the last known point and scrolls
    // one step further.
    const QPoint point = lastMousePoint_;
    const QRect area = viewport()->rect().adjusted(TextOrigin(), 0, 0, 0);
    if (point.y() < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (point.y() >= state_.visibleLines * LineHeight())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    if (point.x() < area.left()) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 1);
    else if (point.x() > area.right()) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);

    // Follow with the caret (or the drop mark) to the edge the mouse is past.
    const QPoint inside(std::clamp(point.x(), area.left(), area.right()),
                        std::clamp(point.y(), 0, state_.visibleLines * LineHeight() - 1));
    if (draggingText_) {
        // The same point now lies over other text, as the view has scrolled, so the mark is
        // computed afresh on each tick.
        dropPos_ = PositionAt(inside);
        viewport()->update();
    } else {
        const Pos at = PositionAt(inside);
        Apply([&](EditorState& s) { SetCaret(s, at, true); }, Follow::Stay);
    }
}

void ScriptEditor::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    dragScrollTimer_.stop();
    const QPoint point = e->position().toPoint();
    if (draggingText_) {
        // Cleared before updateCursorShape, which would otherwise keep the drag cursor.
        draggingText_ = false;
        // The text lands where the mark was last drawn, which a scroll tick may have set after the
        // last move.
        const Pos target = dropPos_.value_or(PositionAt(point));
        dropPos_.reset();
        viewport()->update();
        updateCursorShape(point);
        // Letting go outside the viewport cancels the drag and leaves the text as it was.
        if (viewport()->rect().contains(point)) {
            // Ctrl counts as held at the release, whatever it was during the drag.
            const bool copy = e->modifiers() & Qt::ControlModifier;
            Apply([&](EditorState& s) { DropSelection(s, target, copy); });
        }
    } else if (dragPending_) {
        // Pressed and released inside the selection: an ordinary click.
        const Pos at = PositionAt(point);
        Apply([&](EditorState& s) { SetCaret(s, at, false); });
    }
    dragPending_ = false;
    selecting_ = false;
}

void ScriptEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(e);
        return;
    }
    // With both flags cleared, moves before the button comes up do not change the word selection.
    dragPending_ = false;
    selecting_ = false;
    const Pos at = PositionAt(e->position().toPoint());
    Apply([&](EditorState& s) { SelectWordAt(s, at, styler_->syntax()); });
}

} // namespace scrivelle
