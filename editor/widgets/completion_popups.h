// The two completion popups on screen: the state machine, its two windows
// and the opening delay's timer, attached to the script editor.
//
// The editor hands its key-downs, typed characters (control characters
// included), commands and focus changes to the machine through its hook.
// While a popup is open the editor keeps the keyboard focus (so it goes on
// drawing its caret and the main window stays active) but every key press
// it receives goes to the popup, except the program's own command keys
// (command_keys.h), which close it; a mouse press anywhere outside the popup's
// window, or the editor losing the focus, counts as the popup losing the
// keyboard. The editor gets the focus back when the popup closes, unless
// the focus went to another control or window, where it then stays.
//
// In the main window:
//   completion_ = new CompletionPopups(SynEdit1, this, SynGeneralSyn1->syntax());
// and in FormCreate, after a load that succeeded:
//   completion_->applyStartupAdjustment();
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#ifndef Q_MOC_RUN
#include "core/completion.h"
#include "widgets/editor_hook.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#endif

class QWidget;

namespace scrivelle {

class CompletionWindow;
class ScriptEditor;

class CompletionPopups : public QObject, public EditorHook {
    Q_OBJECT
public:
    // Popups for `editor`, their windows above `owner` (the main window).
    // `syntax` gives the word characters of the completion's word end.
    CompletionPopups(ScriptEditor* editor, QWidget* owner, const SyntaxPort* syntax = nullptr);
    ~CompletionPopups() override;

    // The start-up adjustment of the built-in functions popup.
    void applyStartupAdjustment() { machine_->applyStartupAdjustment(); }

    CompletionMachine& machine() { return *machine_; }
    // The popup's window, made when first needed: the first frame does not
    // show it, so the main window has both made right after that frame
    // (makeWindows).
    CompletionWindow* popupWindow(Popup popup) const;
    void makeWindows() const;

    // What the machine asks of the system, replaceable for tests: whether
    // the program is the active application, and the clock in ms.
    void setApplicationActiveQuery(std::function<bool()> query) { active_ = std::move(query); }
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    bool timerRunning() const { return timer_.isActive(); }
    // What happens when the delay's timer fires.
    void timerFired();

    // EditorHook.
    bool keyDown(QKeyEvent& event) override;
    bool charTyped(unsigned char c) override;
    void commandBefore(Command c) override;
    // One of the program's own command keys (command_keys.h), which an open
    // popup lets through to the editor: taken as a popup's shortcut is, an
    // open popup closes without completing and a pending opening ends.
    void commandKey(ProgramCommand c) override;
    void focusChanged(bool hasFocus) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs one input of the machine that reads or changes the editor's
    // state through the editor's one entry, which shows what it changed.
    CompletionStep run(const std::function<CompletionStep(EditorState&)>& input);
    // Brings the windows and the timer in line with the machine.
    void sync();
    void openWindow(Popup popup);
    void closeWindow(Popup popup);
    void handleOpenKey(const QKeyEvent& event);
    std::int64_t now() const { return clock_ ? clock_() : elapsed_.elapsed(); }

    QPointer<ScriptEditor> editor_;
    std::unique_ptr<CompletionMachine> machine_;
    QWidget* owner_;
    mutable std::array<QPointer<CompletionWindow>, kPopupCount> windows_{};
    QTimer timer_;
    std::optional<std::int64_t> armedFor_;
    QElapsedTimer elapsed_;
    std::function<bool()> active_;
    std::function<std::int64_t()> clock_;
    bool syncing_ = false;
    bool watchingMouse_ = false;
    // The popup closes because the focus went elsewhere; it stays there.
    bool focusLeaving_ = false;
};

} // namespace scrivelle
