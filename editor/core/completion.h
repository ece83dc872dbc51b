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
// The machine knows no window toolkit. The window side passes its input in
// through the calls below, runs a timer until timerDeadline(), and after each
// call reads what changed: takeEvents() for popups that opened or closed,
// takeEditorChanged() for a text or caret that needs redrawing, and the
// shown list and rows of the open popup for its window.
#pragma once

#include "commands.h"
#include "completion_rows.h"
#include "completion_settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

struct CompletionEnvironment {
    // Milliseconds from any fixed start, never going back.
    std::function<std::int64_t()> now;
    // Whether this program is the active application; a delay that expires
    // while it is not opens nothing.
    std::function<bool()> applicationActive;
};

struct CompletionEvent {
    enum Kind { Opened, Closed };
    Kind kind;
    int popup;
    bool operator==(const CompletionEvent&) const = default;
};

class CompletionMachine {
public:
    static constexpr int kFunctions = 0; // SynCompletionProposal1
    static constexpr int kConstants = 1; // SynCompletionProposal2
    static constexpr int kPopupCount = 2;

    CompletionMachine(EditorState& editor, CompletionEnvironment env, const SyntaxPort* syntax = nullptr);

    CompletionSettings& settings(int popup) { return popups_[popup].settings; }
    const CompletionSettings& settings(int popup) const { return popups_[popup].settings; }
    // The start-up adjustment of the built-in functions popup.
    void applyStartupAdjustment() { ApplyStartupAdjustment(settings(kFunctions)); }

    // ---- Input ----
    // A key-down: in the editor while all popups are closed (a shortcut is
    // consumed), else in the open popup. False leaves the key to the
    // character it produces, if any, which then comes in through typed().
    bool keyDown(CompletionKey key, unsigned modifiers);
    // A character: typed in the editor while all are closed (never dropped,
    // true never returned), else typed into the open popup (always taken).
    bool typed(unsigned char c);
    // The opening delay's timer fired.
    void timerExpired();
    // Before any editor command, and when the editor gains or loses the
    // keyboard focus while no popup is open: the delays end.
    void editorCommand();
    void editorFocusChanged() { editorCommand(); }
    // The open popup lost the keyboard: it closes without completing.
    void focusLost();
    // The mouse on the open popup's window, rows counted from the top row.
    void pressRow(int visibleRow);
    void doubleClickRow(int visibleRow);
    void wheel(int delta, int lineCount, bool page);
    void scrollTo(int topRow);
    // The popup's window was resized to this many whole rows.
    void setRowsShown(int popup, int rows) { popups_[popup].rows.setRowsShown(rows); }

    // ---- Output ----
    std::optional<int> openPopup() const;
    bool pending(int popup) const { return popups_[popup].phase == Phase::Pending; }
    // When the earliest running delay ends; none while no delay runs.
    std::optional<std::int64_t> timerDeadline() const;
    const std::string& title(int popup) const { return settings(popup).title; }
    const std::string& currentText(int popup) const { return popups_[popup].text; }
    ColNo completionStart(int popup) const { return popups_[popup].start; }
    int shownCount(int popup) const { return static_cast<int>(popups_[popup].shown.size()); }
    std::string_view shownEntry(int popup, int index) const;
    const CompletionRows& rows(int popup) const { return popups_[popup].rows; }
    // The selected entry of the open popup, if any.
    std::optional<std::string_view> selectedEntry(int popup) const;

    std::vector<CompletionEvent> takeEvents();
    bool hasEvents() const { return !events_.empty(); }
    bool takeEditorChanged();

private:
    enum class Phase { Closed, Pending, Open };
    struct Popup {
        CompletionSettings settings;
        Phase phase = Phase::Closed;
        std::int64_t deadline = 0;
        std::string text;
        ColNo start;
        std::vector<int> shown;
        CompletionRows rows;
    };
    enum class Range { ToWordEnd, UpToCaret };

    bool popupKeyDown(int p, CompletionKey key, unsigned modifiers);
    void popupChar(int p, unsigned char c);
    void editorChar(unsigned char c);
    bool runOpening(int p);
    void rematch(int p);
    void complete(int p, Range range);
    void close(int p);
    void endDelays();
    void run(Command c);
    void type(unsigned char c);
    std::string_view caretLine() const;
    bool isTrigger(int p, unsigned char c) const;
    bool isEndOfToken(int p, unsigned char c) const;

    EditorState& s_;
    CompletionEnvironment env_;
    const SyntaxPort* syntax_;
    std::array<Popup, kPopupCount> popups_;
    std::vector<CompletionEvent> events_;
    bool editorChanged_ = false;
};

} // namespace scrivelle
