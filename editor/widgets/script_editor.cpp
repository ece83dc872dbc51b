// The editor widget: set-up, the operations, keys and keeping the view in
// step with the core. Painting is in editor_paint.cpp, the mouse in
// editor_mouse.cpp.
#include "widgets/script_editor.h"

#include "core/caret_view.h"
#include "core/key_table.h"
#include "widgets/cp1252.h"
#include "widgets/editor_hook.h"
#include "widgets/key_map.h"
#include "widgets/scroll_hint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>

namespace scrivelle {

namespace {

QFont editorFont(int pixelSize)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    return f;
}

// With the gutter's fallback character width of 7, four digits give 0 + 2 + 28 + 2 = 32 pixels,
// the width that gutterWidth_ starts with.
constexpr int kDigitCount = 4;

} // namespace

ScriptEditor::ScriptEditor(QWidget* parent)
    : QAbstractScrollArea(parent), glyphs_(editorFont(13)), gutterFont_(editorFont(11))
{
    setFont(editorFont(13));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Qt does not erase the viewport before a paint, so painting has to cover the whole of the
    // area it is asked for, or old pixels stay.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    updateFonts();

    // The flash time is a full on-and-off period and the timer flips the caret once per tick, so
    // half of it is one phase: 1000 ms gives 500.
    blinkTimer_.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&blinkTimer_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        updateLines(state_.caret.line, state_.caret.line);
    });

    dragScrollTimer_.setInterval(100);
    connect(&dragScrollTimer_, &QTimer::timeout, this, &ScriptEditor::dragScrollTick);

    scrollHint_ = new ScrollHint(this);
    QScrollBar* vbar = verticalScrollBar();
    connect(vbar, &QScrollBar::sliderPressed, this, &ScriptEditor::showScrollHint);
    connect(vbar, &QScrollBar::sliderMoved, this, &ScriptEditor::showScrollHint);
    connect(vbar, &QScrollBar::sliderReleased, scrollHint_, &QWidget::hide);

    // The first snapshot gives repaintChanges something to compare with. The view size needs the
    // gutter and cell widths that updateFonts settled, and the bars need the view size for their
    // page steps.
    shown_ = snapshot();
    updateViewSize();
    updateScrollBars();
}

ScriptEditor::~ScriptEditor() = default;

Ports ScriptEditor::ports() const
{
    // Built afresh for each command, so a clipboard or styler set in between serves from the next
    // command on.
    Ports p;
    p.clipboard = clipboard_;
    p.syntax = styler_->syntax();
    return p;
}

void ScriptEditor::SetLineStyler(LineStyler* styler)
{
    styler_ = styler ? styler : &defaultStyler_;
    styler_->linesChanged(state_, LineNo(1));
    viewport()->update();
}

void ScriptEditor::updateFonts()
{
    const QFontMetrics gm(gutterFont_);
    gutterCharWidth_ = gm.horizontalAdvance(QLatin1Char('0'));
    // LeftOffset 0 + RightOffset 2 + the digits + 2.
    gutterWidth_ = 0 + 2 + kDigitCount * gutterCharWidth_ + 2;
}

// ---- Operations ------------------------------------------------------------

void ScriptEditor::Dispatch(const std::function<Follow(EditorState&)>& change)
{
    Follow follow = Follow::Caret;
    try {
        follow = change(state_);
    } catch (...) {
#ifndef NDEBUG
        state_.checkInvariant();
#endif
        // The change may have been half done. Showing it without following the caret keeps the
        // screen and the listeners in step with the state before the exception goes on to the
        // caller.
        stateChanged(false);
        throw;
    }
#ifndef NDEBUG
    state_.checkInvariant();
#endif
    if (follow != Follow::Nothing) stateChanged(follow == Follow::Caret);
}

void ScriptEditor::Apply(const std::function<void(EditorState&)>& change, Follow follow)
{
    Dispatch([&](EditorState& s) {
        change(s);
        return follow;
    });
}

void ScriptEditor::LoadScriptFile(const std::string& path)
{
    // The namespace has to be spelled out here and in the operations below: the member of the same
    // name hides the core's function.
    Apply([&](EditorState& s) { scrivelle::LoadScriptFile(s, path); });
    viewport()->update();
}

void ScriptEditor::SaveScriptFile(const std::string& path) const { scrivelle::SaveScriptFile(state_, path); }

std::string ScriptEditor::WholeText() const { return scrivelle::WholeText(state_); }

CharIndex ScriptEditor::SelectionStart() const { return scrivelle::SelectionStart(state_); }

void ScriptEditor::SelectionStart(CharIndex index)
{
    Apply([&](EditorState& s) { SetSelectionStart(s, index); });
}

void ScriptEditor::ReplaceSelection(std::string_view text)
{
    Apply([&](EditorState& s) { scrivelle::ReplaceSelection(s, text); });
}

void ScriptEditor::Undo()
{
    Apply([](EditorState& s) { scrivelle::Undo(s); });
}

void ScriptEditor::Redo()
{
    Apply([](EditorState& s) { scrivelle::Redo(s); });
}

void ScriptEditor::CutSelection()
{
    Apply([this](EditorState& s) { scrivelle::CutSelection(s, *clipboard_); });
}

// Goes round Dispatch, so a copy brings no repaint, no scrolling and no Changed signal.
void ScriptEditor::CopySelection() { scrivelle::CopySelection(state_, *clipboard_); }

void ScriptEditor::PasteClipboard()
{
    Apply([this](EditorState& s) { scrivelle::PasteClipboard(s, *clipboard_); });
}

void ScriptEditor::FocusEditor()
{
    // focusTarget_ is a QPointer and turns null when the popup is destroyed, so a popup that has
    // gone falls through to the editor itself.
    if (focusTarget_ && focusTarget_->isVisible()) {
        focusTarget_->activateWindow();
        focusTarget_->setFocus(Qt::OtherFocusReason);
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

void ScriptEditor::ExecuteCommand(Command c)
{
    // commandAfter comes when Apply has returned, so the hooks then find the view scrolled, the
    // bars set and the signals already sent.
    for (EditorHook* h : hooks_) h->commandBefore(c);
    Apply([&](EditorState& s) { Execute(s, c, ports()); });
    for (EditorHook* h : hooks_) h->commandAfter(c);
}

void ScriptEditor::TypeChar(unsigned char c)
{
    Apply([c](EditorState& s) { scrivelle::TypeChar(s, c); });
}

// The list holds plain pointers that it does not own: a hook has to be removed before it is
// destroyed. Hooks are asked in the order they were added, and none may be added or removed from
// inside a hook call, since the loops walk this vector directly.
void ScriptEditor::AddHook(EditorHook* hook) { hooks_.push_back(hook); }

void ScriptEditor::RemoveHook(EditorHook* hook) { std::erase(hooks_, hook); }

void ScriptEditor::SetCaretAlwaysShown(bool shown)
{
    caretAlwaysShown_ = shown;
    restartBlink();
}

QPoint ScriptEditor::CaretScreenPosition() const { return viewport()->mapToGlobal(CellTopLeft(state_.caret)); }

// ---- Keeping the view in step ----------------------------------------------

ScriptEditor::Snapshot ScriptEditor::snapshot() const
{
    // The values fill Snapshot by position, so their order has to match the order of its fields.
    return {state_.caret, state_.anchor, state_.selectionMode, state_.insertMode,
            state_.topLine, state_.leftColumn, state_.lines().count()};
}

// The order matters. The styler hears of the change before anything is repainted; the view settles
// before repaintChanges compares it with shown_; shown_ is renewed only after that and the blink
// test have used the old one. The signals come last, so a receiver that changes the state again
// starts from a finished update.
void ScriptEditor::stateChanged(bool scrollToCaret)
{
    // Both are taken out of the document, so each change is reported once. lastLineEdits_ has to
    // be filled before TextChanged, whose receivers read it.
    const std::optional<LineNo> changedFrom = state_.doc.takeChangedFrom();
    lastLineEdits_ = state_.doc.takeLineEdits();
    if (changedFrom) styler_->linesChanged(state_, *changedFrom);
    if (scrollToCaret) {
        ensureCaretVisible();
    } else {
        ClampView(state_);
        updateScrollBars();
    }
    repaintChanges(changedFrom);
    if (shown_.caret != state_.caret) restartBlink();
    shown_ = snapshot();
    updateMicroFocus();
    if (changedFrom) emit TextChanged();
    emit Changed();
}

void ScriptEditor::updateViewSize()
{
    const QSize vs = viewport()->size();
    // Whole rows only: a height of 500 with lines of 16 gives 31, and the partly visible row below
    // is not counted. The minimum of 1 holds while the widget is still tiny.
    state_.visibleLines = std::max(1, vs.height() / LineHeight());
    state_.visibleColumns = std::max(1, (vs.width() - TextOrigin()) / CharWidth());
}

void ScriptEditor::ensureCaretVisible()
{
    ScrollCaretIntoView(state_);
    updateScrollBars();
}

void ScriptEditor::updateScrollBars()
{
    // Setting a range or value makes Qt call scrollContentsBy at once. Without the flag a
    // half-updated bar would be written back into the state: a bar at 90 given a new maximum of 40
    // jumps to 40 before its proper value is set.
    syncingBars_ = true;
    QScrollBar* v = verticalScrollBar();
    const int vmax = state_.lastTopLine().v - 1;
    v->setRange(0, vmax);
    v->setPageStep(state_.visibleLines);
    v->setSingleStep(1);
    v->setValue(state_.topLine.v - 1);
    v->setEnabled(vmax > 0);

    // The horizontal bar spans every column the caret can reach on its line:
    // column 1025, and further where the line is longer or its tabs widen it.
    QScrollBar* h = horizontalScrollBar();
    // An extent of 1025 with 80 columns visible gives a maximum of 945; an extent that fits the
    // view gives 0, which disables the bar.
    const int hmax = std::max(0, CaretExtent(state_).v - state_.visibleColumns);
    h->setRange(0, hmax);
    h->setPageStep(state_.visibleColumns);
    h->setSingleStep(1);
    h->setValue(state_.leftColumn.offset());
    h->setEnabled(hmax > 0);
    syncingBars_ = false;
}

// Reached when the user moves a bar or the wheel does. The caret stays where it is, even out of
// view. Copying the new position into shown_ keeps the next stateChanged from taking this scroll
// for one of its own and repainting everything again.
void ScriptEditor::scrollContentsBy(int, int)
{
    if (syncingBars_) return; // the state already holds these values
    state_.topLine = LineNo(verticalScrollBar()->value() + 1);
    state_.leftColumn = DisplayCol::fromOffset(horizontalScrollBar()->value());
    shown_.topLine = state_.topLine;
    shown_.leftColumn = state_.leftColumn;
    viewport()->update();
    updateMicroFocus();
    emit Changed();
}

void ScriptEditor::updateLines(LineNo from, LineNo to)
{
    if (to < from) std::swap(from, to);
    const int firstRow = std::max(0, from.v - state_.topLine.v);
    const int lastRow = std::min(state_.visibleLines + 1, to.v - state_.topLine.v);
    if (lastRow < firstRow) return;
    const int lh = LineHeight();
    viewport()->update(QRect(0, firstRow * lh, viewport()->width(), (lastRow - firstRow + 1) * lh));
}

void ScriptEditor::repaintChanges(std::optional<LineNo> changedFrom)
{
    // After a scroll every row shows something else, so comparing lines would gain nothing.
    if (shown_.topLine != state_.topLine || shown_.leftColumn != state_.leftColumn) {
        viewport()->update();
        return;
    }
    const auto lineSpan = [](const Snapshot& s) {
        return std::pair<LineNo, LineNo>(std::min(s.caret.line, s.anchor.line), std::max(s.caret.line, s.anchor.line));
    };
    const auto [oldFrom, oldTo] = lineSpan(shown_);
    const auto [newFrom, newTo] = lineSpan(snapshot());
    // A change of mode redraws the selection; moving the caret redraws
    // the old and the new selection (or caret line).
    if (shown_.mode != state_.selectionMode || shown_.caret != state_.caret || shown_.anchor != state_.anchor ||
        shown_.insertMode != state_.insertMode) {
        updateLines(oldFrom, oldTo);
        updateLines(newFrom, newTo);
    }
    if (changedFrom) {
        const int lastVisible = state_.topLine.v + state_.visibleLines;
        updateLines(*changedFrom, LineNo(std::max(changedFrom->v, lastVisible)));
    }
}

void ScriptEditor::restartBlink()
{
    // Starting a running timer begins its interval anew, so the caret stays solid while it is
    // being moved and blinks once it rests.
    caretOn_ = true;
    if (hasFocus() || caretAlwaysShown_) blinkTimer_.start();
    else blinkTimer_.stop();
    updateLines(state_.caret.line, state_.caret.line);
}

void ScriptEditor::showScrollHint()
{
    const QScrollBar* v = verticalScrollBar();
    // The slider's position is read and not its value, because the value follows only after
    // sliderMoved has been sent.
    const int top = v->sliderPosition() + 1;
    const QPoint right = v->mapToGlobal(QPoint(-4, 0));
    const QPoint mouse = QCursor::pos();
    scrollHint_->showTopLine(top, QPoint(right.x(), mouse.y()));
}

// ---- Events ----------------------------------------------------------------

bool ScriptEditor::event(QEvent* e)
{
    // Accepting this event makes Qt deliver the key as an ordinary key press to the editor instead
    // of firing a shortcut. Tab is left out, as keyPressEvent runs no command for it.
    if (e->type() == QEvent::ShortcutOverride) {
        // The key table comes before any shortcut of the window.
        auto* k = static_cast<QKeyEvent*>(e);
        if (const auto stroke = MapKey(*k); stroke && stroke->key != Key::Tab && LookupKey(stroke->key, stroke->modifiers)) {
            e->accept();
            return true;
        }
        // And so do the program's own command keys.
        if (CommandKeyOf(*k)) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void ScriptEditor::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The new size comes first, since clamping the view and setting the bars both depend on it.
    updateViewSize();
    ClampView(state_);
    updateScrollBars();
    shown_ = snapshot();
    viewport()->update();
}

// A key press is a key-down and, for keys that produce one, a character.
// One of the program's own command keys comes first: the hooks hear of it,
// then its command goes out, and nothing else of the key is done. A key-down
// that a hook consumes or that the key table turns into a command has done
// the key's work: its character does nothing further. Every other character
// goes to the hooks, control characters included, and then to the text,
// which takes none of those.
void ScriptEditor::keyPressEvent(QKeyEvent* e)
{
    if (const auto command = CommandKeyOf(*e)) {
        for (EditorHook* h : hooks_) h->commandKey(*command);
        emit CommandKeyPressed(*command);
        return;
    }
    for (EditorHook* h : hooks_)
        if (h->keyDown(*e)) return;

    if (const auto stroke = MapKey(*e)) {
        if (const auto command = LookupKey(stroke->key, stroke->modifiers)) {
            // Tab and Shift+Tab move the focus (QWidget::event does that
            // before a key press arrives here); other Tab strokes do nothing.
            if (*command != Command::ecTab && *command != Command::ecShiftTab) ExecuteCommand(*command);
            return;
        }
    }
    if (const auto c = KeyChar(*e)) {
        for (EditorHook* h : hooks_)
            if (h->charTyped(*c)) return;
        if (*c >= 32 && *c != 127) TypeChar(*c);
        return;
    }
    // A key that gave neither a command nor a character is passed on to the parent widget.
    e->ignore();
}

void ScriptEditor::inputMethodEvent(QInputMethodEvent* e)
{
    // Going through UCS-4 makes a surrogate pair one character, so an emoji is typed as one "?"
    // and not two. Committed text skips the key table and the keyDown hooks, but the charTyped
    // hooks can still drop it; once one has, the rest are not asked.
    for (char32_t c : e->commitString().toUcs4()) {
        if (c < 32 || c == 127) continue;
        const unsigned char byte = cp1252::FromUnicode(c).value_or('?');
        bool dropped = false;
        for (EditorHook* h : hooks_) dropped = dropped || h->charTyped(byte);
        if (!dropped) TypeChar(byte);
    }
    e->accept();
}

QVariant ScriptEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
        // The caret's cell is in viewport coordinates, while the input method expects those of the
        // widget, frame included.
        const QPoint p = viewport()->mapTo(this, CellTopLeft(state_.caret));
        return QRect(p, QSize(2, LineHeight()));
    }
    case Qt::ImFont: return font();
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void ScriptEditor::wheelEvent(QWheelEvent* e)
{
    const int lines = QApplication::wheelScrollLines();
    // One wheel notch is 120 units, and finer devices send less at a time, so the rest is carried
    // over: three events of 50 make 150, which is one step with 30 left. Division rounds towards
    // zero, so scrolling the other way behaves the same.
    wheelRemainder_ += e->angleDelta().y();
    hWheelRemainder_ += e->angleDelta().x();
    const int steps = wheelRemainder_ / 120;
    const int hsteps = hWheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    hWheelRemainder_ -= hsteps * 120;
    if (steps) verticalScrollBar()->setValue(verticalScrollBar()->value() - steps * lines);
    if (hsteps) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hsteps * lines);
    e->accept();
}

void ScriptEditor::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    for (EditorHook* h : hooks_) h->focusChanged(true);
}

void ScriptEditor::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    // The focus has already gone by now, so this stops the blinking unless caretAlwaysShown_ keeps
    // it going.
    restartBlink();
    for (EditorHook* h : hooks_) h->focusChanged(false);
}

void ScriptEditor::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) viewport()->update();
}

} // namespace scrivelle
