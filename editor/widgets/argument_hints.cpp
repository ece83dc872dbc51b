/*
 * Keeps a tip beside the caret's line in step with the editor. Signals from the editor and the
 * popups, focus changes and filtered events of the viewport and the window lead to refresh(),
 * which decides afresh whether the tip shows, what it says and where it stands. It also reads what
 * the handlers record: the count of text changes, the left button and the dismissal by Escape.
 */
#include "widgets/argument_hints.h"

#include "core/caret_view.h"
#include "widgets/call_tip.h"
#include "widgets/completion_popups.h"
#include "widgets/completion_window.h"
#include "widgets/script_editor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScreen>

namespace scrivelle {

ArgumentHints::ArgumentHints(ScriptEditor* editor, QObject* parent)
    : QObject(parent), editor_(editor), tip_(new CallTip(editor))
{
    connect(editor, &ScriptEditor::TextChanged, this, [this] { ++textChanges_; });
    connect(editor, &ScriptEditor::Changed, this, &ArgumentHints::refresh);
    editor->AddHook(this);
    editor->viewport()->installEventFilter(this);
    // The tip is placed in screen coordinates, and a move of the whole window sends the viewport
    // no event of its own.
    editor->window()->installEventFilter(this);
}

ArgumentHints::~ArgumentHints()
{
    if (editor_) editor_->RemoveHook(this);
}

void ArgumentHints::WatchPopups(CompletionPopups* popups)
{
    popups_ = popups;
    connect(popups, &CompletionPopups::WindowsChanged, this, &ArgumentHints::refresh);
}

CallTip* ArgumentHints::Tip() const { return tip_; }

bool ArgumentHints::Showing() const { return tip_ && tip_->isVisible(); }

bool ArgumentHints::charTyped(unsigned char c)
{
    if (c != 27 || !Showing() || !editor_) return false;
    // Without this record the next refresh() at the same caret could bring the tip straight back.
    dismissed_ = Dismissal{editor_->State().caret, textChanges_};
    tip_->hide();
    return true;
}

void ArgumentHints::focusChanged(bool) { refresh(); }

bool ArgumentHints::eventFilter(QObject* watched, QEvent* event)
{
    if (!editor_) return false;
    if (watched == editor_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) mousePressed_ = true;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // What the release itself changes comes with the editor's
                // Changed; when it changes nothing, the tip comes back now.
                mousePressed_ = false;
                refresh();
            }
            break;
        case QEvent::Resize: refresh(); break;
        default: break;
        }
    } else if (watched == editor_->window() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        refresh();
    }
    return false;
}

bool ArgumentHints::coveredByPopup(const QRect& tip) const
{
    if (!popups_) return false;
    const auto open = popups_->machine().openPopup();
    if (!open) return false;
    const CompletionWindow* w = popups_->popupWindow(*open);
    return w->isVisible() && w->frameGeometry().intersects(tip);
}

void ArgumentHints::refresh()
{
    if (!editor_ || !tip_) return;
    const EditorState& s = editor_->State();
    if (dismissed_ && (dismissed_->caret != s.caret || dismissed_->textChanges != textChanges_)) dismissed_.reset();
    const int row = s.caret.line.v - s.topLine.v;
    const bool wanted = editor_->hasFocus() && editor_->isActiveWindow() && !dismissed_ &&
                        !(mousePressed_ && s.hasSelection()) && row >= 0 && row < s.visibleLines;
    if (!wanted) {
        tip_->hide();
        return;
    }
    // The call is looked up again only when the text or the caret differs; a scroll or resize
    // reuses hint_. hintTextChanges_ starts at -1 and the count at 0, so the first pass looks it
    // up.
    if (hintTextChanges_ != textChanges_ || hintCaret_ != s.caret) {
        hint_ = gml::ArgumentHintAt(s.lines(), s.caret, [this](LineNo n) { return editor_->StartsInComment(n); });
        hintCaret_ = s.caret;
        hintTextChanges_ = textChanges_;
    }
    if (!hint_) {
        tip_->hide();
        return;
    }
    tip_->setHint(QString::fromLatin1(hint_->entry.data(), static_cast<qsizetype>(hint_->entry.size())), hint_->markFrom,
                  hint_->markTo, hint_->pastCount);

    // Just above the caret's line, from the column of the call's name.
    const DisplayCol nameCol = DisplayColumnAt(s, hint_->namePos);
    // A name scrolled off to the left gives a negative distance (column 3 with leftColumn 10 gives
    // -7), so x is held at the text's left edge.
    const int x = std::max(editor_->TextOrigin(), editor_->TextOrigin() + (nameCol - s.leftColumn) * editor_->CharWidth());
    const QPoint lineTop = editor_->viewport()->mapToGlobal(QPoint(x, row * editor_->LineHeight()));
    const QSize size = tip_->size();
    QPoint at(lineTop.x(), lineTop.y() - size.height());
    if (const QScreen* screen = editor_->screen()) {
        const QRect area = screen->geometry();
        // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919, a tip 300
        // wide at 1700 moves to 1620.
        if (at.x() + size.width() > area.right() + 1) at.setX(std::max(area.left(), area.right() + 1 - size.width()));
        // No room above the line: below it.
        if (at.y() < area.top()) at.setY(lineTop.y() + editor_->LineHeight());
    }
    // Tested last, since the popup must be compared with the tip's final place.
    if (coveredByPopup(QRect(at, size))) {
        tip_->hide();
        return;
    }
    tip_->move(at);
    if (!tip_->isVisible()) {
        tip_->show();
        tip_->raise();
    }
}

} // namespace scrivelle
