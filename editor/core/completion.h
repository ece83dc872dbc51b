// The two completion popups as one state machine over the editor's state.
//
// Each popup is closed, pending (its opening delay runs) or open; at most one
// is open. While all are closed the machine sees the editor's input first: a
// popup's shortcut opens it, its trigger characters start its delay, and any
// other character, editor command or focus change ends the delays. While one
// is open it holds the keyboard: every key and character goes to it, and it
// types into the editor itself, through the editor's typing command, so that
// what it types starts no delay.
//
// The machine knows no window toolkit and holds no editor: the inputs that
// read or change the editor's state are handed it, and say in what they
// return whether they changed it, so the window side runs them through the
// editor's one entry (which checks and shows the state after them). It runs
// a timer until timerDeadline(), and after each call reads takeEvents() for
// popups that opened or closed, and the shown list and rows of the open
// popup for its window.
#pragma once

#include "commands.h"
#include "completion_popup.h"
#include "completion_rows.h"
#include "completion_settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivelle {

struct CompletionEnvironment {
    // Milliseconds from any fixed start, never going back.
    std::function<std::int64_t()> now;
    // Whether this program is the active application; a delay that expires
    // while it is not opens nothing.
    std::function<bool()> applicationActive;
};

// What an input of the machine did: whether it took the input (a key or
// character the editor then leaves alone), and whether it changed the
// editor's state.
struct CompletionStep {
    bool taken = false;
    bool editorChanged = false;
    explicit operator bool() const { return taken; }
};

struct CompletionEvent {
    enum Kind { Opened, Closed };
    Kind kind;
    Popup popup;
    bool operator==(const CompletionEvent&) const = default;
};

class CompletionMachine {
public:
    explicit CompletionMachine(CompletionEnvironment env, const SyntaxPort* syntax = nullptr);

    CompletionSettings& settings(Popup popup) { return state(popup).settings; }
    const CompletionSettings& settings(Popup popup) const { return state(popup).settings; }
    // The start-up adjustment of the built-in functions popup.
    void applyStartupAdjustment() { ApplyStartupAdjustment(settings(Popup::SynCompletionProposal1)); }

    // ---- Input ----
    // A key-down: in the editor while all popups are closed (a shortcut is
    // consumed), else in the open popup. Not taken leaves the key to the
    // character it produces, if any, which then comes in through typed().
    CompletionStep keyDown(EditorState& s, CompletionKey key, unsigned modifiers);
    // A character: typed in the editor while all are closed (never dropped,
    // never taken: the editor types it), else typed into the open popup
    // (always taken).
    CompletionStep typed(EditorState& s, unsigned char c);
    // The opening delay's timer fired.
    CompletionStep timerExpired(const EditorState& s);
    // Before any editor command, and when the editor gains or loses the
    // keyboard focus while no popup is open: the delays end.
    void editorCommand();
    void editorFocusChanged() { editorCommand(); }
    // The open popup lost the keyboard: it closes without completing.
    void focusLost();
    // The mouse on the open popup's window, rows counted from the top row.
    void pressRow(int visibleRow);
    CompletionStep doubleClickRow(EditorState& s, int visibleRow);
    void wheel(int delta, int lineCount, bool page);
    void scrollTo(int topRow);
    // The popup's window was resized to this many whole rows.
    void setRowsShown(Popup popup, int rows) { state(popup).rows.setRowsShown(rows); }

    // ---- Output ----
    std::optional<Popup> openPopup() const;
    bool pending(Popup popup) const { return state(popup).phase == Phase::Pending; }
    // When the earliest running delay ends; none while no delay runs.
    std::optional<std::int64_t> timerDeadline() const;
    const std::string& title(Popup popup) const { return settings(popup).title; }
    const std::string& currentText(Popup popup) const { return state(popup).text; }
    ColNo completionStart(Popup popup) const { return state(popup).start; }
    int shownCount(Popup popup) const { return static_cast<int>(state(popup).shown.size()); }
    std::string_view shownEntry(Popup popup, int index) const;
    const CompletionRows& rows(Popup popup) const { return state(popup).rows; }
    // The selected entry of the open popup, if any.
    std::optional<std::string_view> selectedEntry(Popup popup) const;

    std::vector<CompletionEvent> takeEvents();
    bool hasEvents() const { return !events_.empty(); }

private:
    enum class Phase { Closed, Pending, Open };
    struct PopupState {
        CompletionSettings settings;
        Phase phase = Phase::Closed;
        std::int64_t deadline = 0;
        std::string text;
        ColNo start;
        std::vector<int> shown;
        CompletionRows rows;
    };
    enum class Range { ToWordEnd, UpToCaret };

    PopupState& state(Popup p) { return popups_[Index(p)]; }
    const PopupState& state(Popup p) const { return popups_[Index(p)]; }

    bool popupKeyDown(EditorState& s, Popup p, CompletionKey key, unsigned modifiers);
    // Backspace and Left (command c): the caret steps back over the last
    // character of the text, which is matched again; with no text left it
    // steps out of the word and the popup closes.
    void stepBack(EditorState& s, Popup p, Command c);
    void popupChar(EditorState& s, Popup p, unsigned char c);
    void editorChar(unsigned char c);
    bool runOpening(const EditorState& s, Popup p);
    void rematch(Popup p);
    void complete(EditorState& s, Popup p, Range range);
    void close(Popup p);
    void endDelays();
    void run(EditorState& s, Command c);
    void type(EditorState& s, unsigned char c);
    static std::string_view caretLine(const EditorState& s);
    bool isTrigger(Popup p, unsigned char c) const;
    bool isEndOfToken(Popup p, unsigned char c) const;
    // The step of an input that ends here: whether it was taken, and
    // whether the editor changed since the input began.
    CompletionStep step(bool taken) { return {taken, std::exchange(editorChanged_, false)}; }

    CompletionEnvironment env_;
    const SyntaxPort* syntax_;
    std::array<PopupState, kPopupCount> popups_;
    std::vector<CompletionEvent> events_;
    bool editorChanged_ = false; // within one input
};

} // namespace scrivelle
