#include "completion.h"

#include "completion_text.h"

#include <algorithm>
#include <utility>

namespace scrivelle {

CompletionMachine::CompletionMachine(EditorState& editor, CompletionEnvironment env, const SyntaxPort* syntax)
    : s_(editor), env_(std::move(env)), syntax_(syntax)
{
    state(Popup::SynCompletionProposal1).settings = SynCompletionProposal1Settings();
    state(Popup::SynCompletionProposal2).settings = SynCompletionProposal2Settings();
}

// ---- Input -----------------------------------------------------------------

bool CompletionMachine::keyDown(CompletionKey key, unsigned modifiers)
{
    if (const auto open = openPopup()) return popupKeyDown(*open, key, modifiers);
    for (const Popup p : kPopups) {
        const CompletionSettings& set = state(p).settings;
        if (key != set.shortCutKey || modifiers != set.shortCutModifiers) continue;
        state(p).phase = Phase::Closed;
        runOpening(p);
        return true;
    }
    return false;
}

bool CompletionMachine::typed(unsigned char c)
{
    if (const auto open = openPopup()) {
        popupChar(*open, c);
        return true;
    }
    editorChar(c);
    return false;
}

void CompletionMachine::editorChar(unsigned char c)
{
    const std::int64_t now = env_.now ? env_.now() : 0;
    for (const Popup p : kPopups) {
        PopupState& pop = state(p);
        if (!isTrigger(p, c)) {
            pop.phase = Phase::Closed;
        } else if (pop.phase == Phase::Closed) {
            pop.phase = Phase::Pending;
            pop.deadline = now + pop.settings.timerInterval;
        }
    }
}

void CompletionMachine::timerExpired()
{
    if (openPopup()) return;
    const std::int64_t now = env_.now ? env_.now() : 0;
    for (const Popup p : kPopups) {
        PopupState& pop = state(p);
        if (pop.phase != Phase::Pending || now < pop.deadline) continue;
        pop.phase = Phase::Closed;
        const bool active = !env_.applicationActive || env_.applicationActive();
        if (active && runOpening(p)) return;
    }
}

void CompletionMachine::editorCommand()
{
    if (!openPopup()) endDelays();
}

void CompletionMachine::focusLost()
{
    if (const auto open = openPopup()) close(*open);
}

void CompletionMachine::pressRow(int visibleRow)
{
    if (const auto open = openPopup()) state(*open).rows.selectVisibleRow(visibleRow);
}

void CompletionMachine::doubleClickRow(int visibleRow)
{
    const auto open = openPopup();
    if (open && state(*open).rows.selectVisibleRow(visibleRow)) complete(*open, Range::ToWordEnd);
}

void CompletionMachine::wheel(int delta, int lineCount, bool page)
{
    if (const auto open = openPopup()) state(*open).rows.wheel(delta, lineCount, page);
}

void CompletionMachine::scrollTo(int topRow)
{
    if (const auto open = openPopup()) state(*open).rows.scrollTo(topRow);
}

// ---- The open popup's keys -------------------------------------------------

bool CompletionMachine::popupKeyDown(Popup p, CompletionKey key, unsigned modifiers)
{
    PopupState& pop = state(p);
    CompletionRows& rows = pop.rows;
    switch (key) {
    case CompletionKey::Tab:
    case CompletionKey::Enter: complete(p, Range::ToWordEnd); return true;
    case CompletionKey::Escape: close(p); return true;
    case CompletionKey::Up:
        if (modifiers & Ctrl) rows.selectFirst();
        else rows.selectPrevious();
        return true;
    case CompletionKey::Down:
        if (modifiers & Ctrl) rows.selectLast();
        else rows.selectNext();
        return true;
    case CompletionKey::PageUp: rows.pageUp(); return true;
    case CompletionKey::PageDown: rows.pageDown(); return true;
    case CompletionKey::Home: rows.selectFirst(); return true;
    case CompletionKey::End: rows.selectLast(); return true;
    case CompletionKey::Backspace:
        if (modifiers & (Shift | Ctrl | Alt)) return false;
        if (pop.text.empty()) {
            run(Command::ecDeleteLastChar);
            close(p);
        } else {
            pop.text.pop_back();
            rematch(p);
            run(Command::ecDeleteLastChar);
        }
        return true;
    case CompletionKey::Left:
        if (pop.text.empty()) {
            run(Command::ecLeft);
            close(p);
        } else {
            pop.text.pop_back();
            rematch(p);
            run(Command::ecLeft);
        }
        return true;
    case CompletionKey::Right: {
        const std::string_view line = caretLine();
        const int at = s_.caret.col.offset();
        const unsigned char next = at < static_cast<int>(line.size()) ? static_cast<unsigned char>(line[at]) : ' ';
        if (next == ' ' || next == '\t' || isEndOfToken(p, next)) {
            close(p);
        } else {
            pop.text += static_cast<char>(next);
            rematch(p);
        }
        run(Command::ecRight);
        return true;
    }
    case CompletionKey::Delete: run(Command::ecDeleteChar); return true;
    case CompletionKey::F:
    case CompletionKey::G:
    case CompletionKey::Other: break;
    }
    return false;
}

void CompletionMachine::popupChar(Popup p, unsigned char c)
{
    if (c == ' ' || (c > ' ' && isEndOfToken(p, c))) {
        complete(p, c == ' ' ? Range::ToWordEnd : Range::UpToCaret);
        type(c);
        if (isTrigger(p, c)) runOpening(p);
    } else if (c > ' ' && c <= 'z') {
        state(p).text += static_cast<char>(c);
        rematch(p);
        type(c);
    } else if (c == 8 || c == 13 || c == 27) {
        // Backspace, Enter and Escape did their work as key-downs.
    } else {
        type(c);
        close(p);
    }
}

// ---- Opening, matching, completing, closing ---------------------------------

bool CompletionMachine::runOpening(Popup p)
{
    PopupState& pop = state(p);
    CurrentText current = ScanCurrentText(caretLine(), s_.caret.col, pop.settings.endOfTokenChr);
    pop.text = std::move(current.text);
    pop.start = current.start;
    rematch(p);
    if (pop.settings.itemList.empty() || pop.shown.empty()) return false;
    // The popup takes the keyboard: from another open popup, which closes,
    // and from the editor, which ends every delay.
    for (const Popup q : kPopups)
        if (q != p && state(q).phase == Phase::Open) close(q);
    endDelays();
    pop.phase = Phase::Open;
    pop.rows.resetWheel();
    events_.push_back({CompletionEvent::Opened, p});
    return true;
}

void CompletionMachine::rematch(Popup p)
{
    PopupState& pop = state(p);
    MatchEntries(pop.settings.itemList, pop.text, pop.shown);
    pop.rows.setList(static_cast<int>(pop.shown.size()));
}

void CompletionMachine::complete(Popup p, Range range)
{
    PopupState& pop = state(p);
    {
        UndoGroup group(s_);
        const std::string_view line = caretLine();
        const ColNo lineEnd = ColNo::fromOffset(static_cast<int>(line.size()));
        const ColNo e = std::min(range == Range::ToWordEnd ? WordEnd(line, s_.caret.col, syntax_) : s_.caret.col, lineEnd);
        const ColNo s = std::min(pop.start, lineEnd);
        const LineNo n = s_.caret.line;

        // The range is a stretch of one line whatever selection mode the
        // user has chosen.
        const SelectionMode mode = s_.selectionMode;
        s_.selectionMode = SelectionMode::Normal;
        SetCaret(s_, Pos(n, std::min(s, e)));
        SetCaret(s_, Pos(n, std::max(s, e)), true);
        const std::string selected = SelectedText(s_);
        const auto entry = selectedEntry(p);
        const std::string_view replacement = entry ? *entry : std::string_view(selected);
        if (replacement != selected) ReplaceSelection(s_, replacement);
        else SetCaret(s_, Pos(n, std::max(s, e)));
        s_.selectionMode = mode;
        editorChanged_ = true;
    }
    close(p);
}

void CompletionMachine::close(Popup p)
{
    if (state(p).phase != Phase::Open) return;
    state(p).phase = Phase::Closed;
    events_.push_back({CompletionEvent::Closed, p});
}

void CompletionMachine::endDelays()
{
    for (PopupState& pop : popups_)
        if (pop.phase == Phase::Pending) pop.phase = Phase::Closed;
}

void CompletionMachine::run(Command c)
{
    Ports ports;
    ports.syntax = syntax_;
    Execute(s_, c, ports);
    editorChanged_ = true;
}

void CompletionMachine::type(unsigned char c)
{
    TypeChar(s_, c);
    editorChanged_ = true;
}

std::string_view CompletionMachine::caretLine() const
{
    const LineNo n = s_.caret.line;
    return n.v >= 1 && n.v <= s_.lines().count() ? s_.lines().text(n) : std::string_view();
}

bool CompletionMachine::isTrigger(Popup p, unsigned char c) const
{
    return c != 0 && state(p).settings.triggerChars.find(static_cast<char>(c)) != std::string::npos;
}

bool CompletionMachine::isEndOfToken(Popup p, unsigned char c) const
{
    return c != 0 && state(p).settings.endOfTokenChr.find(static_cast<char>(c)) != std::string::npos;
}

// ---- Output ----------------------------------------------------------------

std::optional<Popup> CompletionMachine::openPopup() const
{
    for (const Popup p : kPopups)
        if (state(p).phase == Phase::Open) return p;
    return std::nullopt;
}

std::optional<std::int64_t> CompletionMachine::timerDeadline() const
{
    std::optional<std::int64_t> earliest;
    for (const PopupState& pop : popups_)
        if (pop.phase == Phase::Pending && (!earliest || pop.deadline < *earliest)) earliest = pop.deadline;
    return earliest;
}

std::string_view CompletionMachine::shownEntry(Popup popup, int index) const
{
    const PopupState& pop = state(popup);
    return pop.settings.itemList[static_cast<std::size_t>(pop.shown[static_cast<std::size_t>(index)])];
}

std::optional<std::string_view> CompletionMachine::selectedEntry(Popup popup) const
{
    const auto sel = state(popup).rows.selected();
    if (!sel) return std::nullopt;
    return shownEntry(popup, *sel);
}

std::vector<CompletionEvent> CompletionMachine::takeEvents()
{
    return std::exchange(events_, {});
}

bool CompletionMachine::takeEditorChanged()
{
    return std::exchange(editorChanged_, false);
}

} // namespace scrivelle
