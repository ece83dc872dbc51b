/*
 * Runs the completion popups as a state machine in which each popup is Closed, Pending (its delay
 * is running) or Open. Keys and characters go to the open popup if there is one; otherwise a
 * shortcut opens a popup at once, and a trigger character starts a delay that timerExpired turns
 * into an opening. While a popup is open, its text follows the caret, and rematch must run after
 * each change of that text to refresh the rows. Completing replaces the stretch from the popup's
 * start in the line, then closes it. Openings and closings queue up as events until takeEvents
 * collects them.
 */
#include "completion.h"

#include "completion_text.h"

#include <algorithm>
#include <utility>

namespace scrivelle {

CompletionMachine::CompletionMachine(CompletionEnvironment env, const SyntaxPort* syntax)
    : env_(std::move(env)), syntax_(syntax)
{
    state(Popup::SynCompletionProposal1).settings = SynCompletionProposal1Settings();
    state(Popup::SynCompletionProposal2).settings = SynCompletionProposal2Settings();
}

// ---- Input -----------------------------------------------------------------

CompletionStep CompletionMachine::keyDown(EditorState& s, CompletionKey key, unsigned modifiers)
{
    if (const auto open = openPopup()) return step(popupKeyDown(s, *open, key, modifiers));
    for (const Popup p : kPopups) {
        const CompletionSettings& set = state(p).settings;
        if (key != set.shortCutKey || modifiers != set.shortCutModifiers) continue;
        // Drops a delay already running for this popup, so that the timer does not try again if
        // nothing matches now. The key counts as used either way.
        state(p).phase = Phase::Closed;
        runOpening(s, p);
        return step(true);
    }
    return step(false);
}

CompletionStep CompletionMachine::typed(EditorState& s, unsigned char c)
{
    if (const auto open = openPopup()) {
        popupChar(s, *open, c);
        return step(true);
    }
    editorChar(c);
    return step(false);
}

// Expects no popup to be open, since a character that is no trigger sets the phase to Closed
// without an event. A further trigger does not restart a running delay: with an interval of 500,
// triggers at 1000 and 1200 leave the deadline at 1500.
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

CompletionStep CompletionMachine::timerExpired(const EditorState& s)
{
    if (openPopup()) return step(false);
    const std::int64_t now = env_.now ? env_.now() : 0;
    for (const Popup p : kPopups) {
        PopupState& pop = state(p);
        if (pop.phase != Phase::Pending || now < pop.deadline) continue;
        // The delay is spent before the attempt, so each one gets a single try, even when the
        // application is inactive. If nothing matches, the loop goes on to the next popup that is
        // due.
        pop.phase = Phase::Closed;
        const bool active = !env_.applicationActive || env_.applicationActive();
        if (active && runOpening(s, p)) break;
    }
    return step(false);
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

CompletionStep CompletionMachine::doubleClickRow(EditorState& s, int visibleRow)
{
    const auto open = openPopup();
    // A press on a row that cannot be selected completes nothing and leaves the popup open.
    if (open && state(*open).rows.selectVisibleRow(visibleRow)) complete(s, *open, Range::ToWordEnd);
    return step(true);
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

bool CompletionMachine::popupKeyDown(EditorState& s, Popup p, CompletionKey key, unsigned modifiers)
{
    PopupState& pop = state(p);
    CompletionRows& rows = pop.rows;
    switch (key) {
    case CompletionKey::Tab:
    case CompletionKey::Enter: complete(s, p, Range::ToWordEnd); return true;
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
        // With a modifier held, Backspace is not the popup's key; the popup stays open and its
        // text unchanged.
        if (modifiers & (Shift | Ctrl | Alt)) return false;
        stepBack(s, p, Command::ecDeleteLastChar);
        return true;
    case CompletionKey::Left: stepBack(s, p, Command::ecLeft); return true;
    case CompletionKey::Right: {
        const std::string_view line = caretLine(s);
        const int at = s.caret.col.offset();
        // The end of the line reads as a blank, so Right closes the popup there. The character has
        // to be read before ecRight moves the caret past it.
        const unsigned char next = at < static_cast<int>(line.size()) ? static_cast<unsigned char>(line[at]) : ' ';
        if (next == ' ' || next == '\t' || isEndOfToken(p, next)) {
            close(p);
        } else {
            pop.text += static_cast<char>(next);
            rematch(p);
        }
        run(s, Command::ecRight);
        return true;
    }
    case CompletionKey::Delete: run(s, Command::ecDeleteChar); return true;
    case CompletionKey::F:
    case CompletionKey::G:
    case CompletionKey::Other: break;
    }
    return false;
}

void CompletionMachine::stepBack(EditorState& s, Popup p, Command c)
{
    PopupState& pop = state(p);
    // With no text left, the caret is about to move in front of the popup's start, where there is
    // nothing to match, so the popup closes.
    if (pop.text.empty()) {
        run(s, c);
        close(p);
        return;
    }
    pop.text.pop_back();
    rematch(p);
    run(s, c);
}

void CompletionMachine::popupChar(EditorState& s, Popup p, unsigned char c)
{
    if (c == ' ' || (c > ' ' && isEndOfToken(p, c))) {
        // Completing comes before typing, so the character lands behind the inserted entry. A
        // blank replaces the whole word; another end-of-token character replaces only what is left
        // of the caret and keeps the rest.
        complete(s, p, c == ' ' ? Range::ToWordEnd : Range::UpToCaret);
        type(s, c);
        // A character may end one token and trigger the next; the popup then opens again at once,
        // without its delay.
        if (isTrigger(p, c)) runOpening(s, p);
    } else if (c > ' ' && c <= 'z') {
        state(p).text += static_cast<char>(c);
        rematch(p);
        type(s, c);
    } else if (c == 8 || c == 13 || c == 27) {
        // Backspace, Enter and Escape did their work as key-downs.
    } else {
        // Characters above 'z' that end no token, such as '{', are typed but never matched, and
        // they close the popup.
        type(s, c);
        close(p);
    }
}

// ---- Opening, matching, completing, closing ---------------------------------

bool CompletionMachine::runOpening(const EditorState& s, Popup p)
{
    PopupState& pop = state(p);
    CurrentText current = ScanCurrentText(caretLine(s), s.caret.col, pop.settings.endOfTokenChr);
    pop.text = std::move(current.text);
    pop.start = current.start;
    rematch(p);
    // On failure no phase changes and no event is sent, so another popup that is open stays so;
    // only this popup's text, start and rows are new.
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
    // The shown list holds indexes into itemList, so the row count has to follow it at once.
    MatchEntries(pop.settings.itemList, pop.text, pop.shown);
    pop.rows.setList(static_cast<int>(pop.shown.size()));
}

void CompletionMachine::complete(EditorState& s, Popup p, Range range)
{
    PopupState& pop = state(p);
    {
        // Groups the edit for undo; the group ends before the popup closes.
        UndoGroup group(s);
        const std::string_view line = caretLine(s);
        const ColNo lineEnd = ColNo::fromOffset(static_cast<int>(line.size()));
        // The caret may stand beyond the end of the line, hence the limit. In "foo.barbaz" with
        // start 5 and caret 8, UpToCaret selects "bar" and leaves "baz" standing.
        const ColNo e = std::min(range == Range::ToWordEnd ? WordEnd(line, s.caret.col, syntax_) : s.caret.col, lineEnd);
        const ColNo b = std::min(pop.start, lineEnd);
        const LineNo n = s.caret.line;

        // The range is a stretch of one line whatever selection mode the
        // user has chosen.
        const SelectionMode mode = s.selectionMode;
        s.selectionMode = SelectionMode::Normal;
        SetCaret(s, Pos(n, std::min(b, e)));
        // Keeps the anchor at the lower end, so that the two calls together select the range.
        SetCaret(s, Pos(n, std::max(b, e)), true);
        const std::string selected = SelectedText(s);
        const auto entry = selectedEntry(p);
        const std::string_view replacement = entry ? *entry : std::string_view(selected);
        // When no row is selected, or the entry equals the text already there, the text is not
        // touched; the caret just goes to the end of the range and the selection is dropped.
        if (replacement != selected) ReplaceSelection(s, replacement);
        else SetCaret(s, Pos(n, std::max(b, e)));
        s.selectionMode = mode;
        editorChanged_ = true;
    }
    close(p);
}

void CompletionMachine::close(Popup p)
{
    // Only an open popup reports a closing, so a repeated call sends no second event.
    if (state(p).phase != Phase::Open) return;
    state(p).phase = Phase::Closed;
    events_.push_back({CompletionEvent::Closed, p});
}

void CompletionMachine::endDelays()
{
    for (PopupState& pop : popups_)
        if (pop.phase == Phase::Pending) pop.phase = Phase::Closed;
}

void CompletionMachine::run(EditorState& s, Command c)
{
    // No clipboard is passed on, so only commands that need none may be run through here.
    Ports ports;
    ports.syntax = syntax_;
    Execute(s, c, ports);
    editorChanged_ = true;
}

void CompletionMachine::type(EditorState& s, unsigned char c)
{
    TypeChar(s, c);
    editorChanged_ = true;
}

std::string_view CompletionMachine::caretLine(const EditorState& s)
{
    const LineNo n = s.caret.line;
    return n.v >= 1 && n.v <= s.lines().count() ? s.lines().text(n) : std::string_view();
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
    // At most one popup is open, because runOpening closes the others first.
    for (const Popup p : kPopups)
        if (state(p).phase == Phase::Open) return p;
    return std::nullopt;
}

std::optional<std::int64_t> CompletionMachine::timerDeadline() const
{
    // Empty when no delay is running; otherwise the earliest deadline, on the clock of env_.now.
    std::optional<std::int64_t> earliest;
    for (const PopupState& pop : popups_)
        if (pop.phase == Phase::Pending && (!earliest || pop.deadline < *earliest)) earliest = pop.deadline;
    return earliest;
}

std::string_view CompletionMachine::shownEntry(Popup popup, int index) const
{
    const PopupState& pop = state(popup);
    // The index counts shown rows, not entries of itemList, and is not checked: it must lie in 0
    // .. shown.size() - 1.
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
    // Leaves the queue empty, so each event is handed out once.
    return std::exchange(events_, {});
}

} // namespace scrivelle
