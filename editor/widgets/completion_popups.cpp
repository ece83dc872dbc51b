#include "widgets/completion_popups.h"

#include "widgets/completion_keys.h"
#include "widgets/completion_window.h"
#include "widgets/key_map.h"
#include "widgets/script_editor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

namespace scrivelle {

CompletionPopups::CompletionPopups(ScriptEditor* editor, QWidget* owner, const SyntaxPort* syntax)
    : QObject(owner), editor_(editor), owner_(owner)
{
    elapsed_.start();
    active_ = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    CompletionEnvironment env;
    env.now = [this] { return now(); };
    env.applicationActive = [this] { return !active_ || active_(); };
    machine_ = std::make_unique<CompletionMachine>(std::move(env), syntax);

    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CompletionPopups::timerFired);

    editor_->AddHook(this);
    editor_->installEventFilter(this);
}

CompletionWindow* CompletionPopups::popupWindow(Popup popup) const
{
    QPointer<CompletionWindow>& w = windows_[Index(popup)];
    if (!w) {
        w = new CompletionWindow(*machine_, popup, owner_);
        connect(w, &CompletionWindow::acted, this, &CompletionPopups::sync);
        // The window is made on demand from const lookups; the double click
        // it reports is an input like any other.
        auto* self = const_cast<CompletionPopups*>(this);
        connect(w, &CompletionWindow::rowDoubleClicked, self, [self](int row) {
            self->run([&](EditorState& s) { return self->machine_->doubleClickRow(s, row); });
        });
    }
    return w.data();
}

void CompletionPopups::makeWindows() const
{
    for (const Popup p : kPopups) popupWindow(p);
}

CompletionPopups::~CompletionPopups()
{
    if (watchingMouse_) qApp->removeEventFilter(this);
    if (editor_) {
        editor_->RemoveHook(this);
        editor_->removeEventFilter(this);
    }
    // The windows draw from the machine, which goes with this object.
    for (auto& w : windows_) delete w.data();
}

// ---- Input -----------------------------------------------------------------

CompletionStep CompletionPopups::run(const std::function<CompletionStep(EditorState&)>& input)
{
    CompletionStep done;
    editor_->Dispatch([&](EditorState& s) {
        done = input(s);
        return done.editorChanged ? ScriptEditor::Follow::Caret : ScriptEditor::Follow::Nothing;
    });
    return done;
}

void CompletionPopups::timerFired()
{
    armedFor_.reset();
    run([&](EditorState& s) { return machine_->timerExpired(s); });
    sync();
}

bool CompletionPopups::keyDown(QKeyEvent& event)
{
    if (machine_->openPopup()) {
        handleOpenKey(event);
        return true;
    }
    const CompletionKey key = CompletionKeyOf(event);
    const unsigned modifiers = CompletionModifiersOf(event);
    const bool consumed = run([&](EditorState& s) { return machine_->keyDown(s, key, modifiers); }).taken;
    sync();
    return consumed;
}

void CompletionPopups::commandKey(ProgramCommand)
{
    machine_->focusLost();
    machine_->editorCommand();
    sync();
}

bool CompletionPopups::charTyped(unsigned char c)
{
    const bool dropped = run([&](EditorState& s) { return machine_->typed(s, c); }).taken;
    sync();
    return dropped;
}

void CompletionPopups::commandBefore(Command)
{
    machine_->editorCommand();
    sync();
}

void CompletionPopups::focusChanged(bool hasFocus)
{
    const auto open = machine_->openPopup();
    if (open && !hasFocus && QApplication::activeWindow() == popupWindow(*open)) {
        // A windowing system that activates the popup's window although it
        // takes no focus: the keyboard goes back to the editor's window and
        // the popup stays.
        editor_->window()->activateWindow();
        return;
    }
    if (open && !hasFocus) {
        // The focus has gone to another control or window (a click there
        // gave it, a switch of application took it): it stays there.
        focusLeaving_ = true;
        machine_->focusLost();
        sync();
        focusLeaving_ = false;
        return;
    }
    machine_->editorFocusChanged();
    sync();
}

void CompletionPopups::handleOpenKey(const QKeyEvent& event)
{
    const CompletionKey key = CompletionKeyOf(event);
    const unsigned modifiers = CompletionModifiersOf(event);
    if (!run([&](EditorState& s) { return machine_->keyDown(s, key, modifiers); }).taken)
        if (const auto c = KeyChar(event)) run([&](EditorState& s) { return machine_->typed(s, *c); });
    sync();
}

bool CompletionPopups::eventFilter(QObject* watched, QEvent* event)
{
    const auto open = machine_->openPopup();
    if (!open) return false;
    // The program's own command keys go on to the editor, which hands them
    // to commandKey and then to their command.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && watched == editor_ &&
        CommandKeyOf(*static_cast<QKeyEvent*>(event)))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // No shortcut of any window acts while a popup holds the keyboard.
        if (watched == editor_) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        // Before the editor's own handling, which would turn Tab into a
        // focus change.
        if (watched == editor_) {
            handleOpenKey(*static_cast<QKeyEvent*>(event));
            return true;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The main window moved or changed its size, which only the user's
        // dragging or double-clicking its frame or caption does: that is
        // how a press there shows where the windowing system does not pass
        // the press itself on (X11 window managers do not). The caret is no
        // longer where the popup stands.
        if (watched == editor_->window()) {
            machine_->focusLost();
            sync();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        // A press outside the popup takes the keyboard from it; the press
        // then goes on to do its own work (a click into the editor places
        // the caret).
        const auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() != popupWindow(*open)) {
            machine_->focusLost();
            sync();
        }
        break;
    }
    default: break;
    }
    return false;
}

// ---- Output ----------------------------------------------------------------

void CompletionPopups::sync()
{
    if (syncing_) return;
    syncing_ = true;
    for (;;) {
        const std::vector<CompletionEvent> events = machine_->takeEvents();
        if (events.empty()) break;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const CompletionEvent& ev = events[i];
            if (ev.kind == CompletionEvent::Opened) {
                openWindow(ev.popup);
            } else if (i + 1 < events.size() && events[i + 1] == CompletionEvent{CompletionEvent::Opened, ev.popup}) {
                // Opening again at once: the window stays and moves.
                popupWindow(ev.popup)->keepSize();
            } else {
                closeWindow(ev.popup);
            }
        }
    }

    const auto open = machine_->openPopup();
    if (open) popupWindow(*open)->refresh();
    if (open.has_value() != watchingMouse_) {
        watchingMouse_ = open.has_value();
        if (watchingMouse_) qApp->installEventFilter(this);
        else qApp->removeEventFilter(this);
    }

    if (const auto deadline = machine_->timerDeadline()) {
        if (!timer_.isActive() || armedFor_ != deadline) {
            armedFor_ = deadline;
            timer_.start(static_cast<int>(std::max<std::int64_t>(0, *deadline - now())));
        }
    } else {
        timer_.stop();
        armedFor_.reset();
    }
    syncing_ = false;
}

void CompletionPopups::openWindow(Popup popup)
{
    const QPoint cell = editor_->CaretScreenPosition();
    const int lh = editor_->LineHeight();
    popupWindow(popup)->openAt(QPoint(cell.x(), cell.y() + lh), lh);
}

void CompletionPopups::closeWindow(Popup popup)
{
    popupWindow(popup)->closePopup();
    if (focusLeaving_) return;
    // The main window and the editor get the keyboard back; a program that
    // is not active does not take it from the one that is.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) editor_->window()->activateWindow();
    editor_->setFocus(Qt::OtherFocusReason);
}

} // namespace scrivelle
