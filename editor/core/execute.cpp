// Runs the commands of the key table.
#include "caret_view.h"
#include "commands.h"
#include "edit_keys.h"
#include "edits.h"
#include "moves.h"

#include <algorithm>

namespace scrivelle {

namespace {

// Execute calls this for every command with a caret target, so an amount of zero must leave the
// top line as it is.
void ScrollView(EditorState& s, int delta)
{
    if (delta != 0) s.topLine = moves::ScrolledTop(s, delta);
}

bool IsBracket(char c) { return std::string_view("()[]{}<>").find(c) != std::string_view::npos; }

// Walks from the bracket at the caret towards its partner, forward from an opening one and
// backward from a closing one, and counts nested brackets of the same pair only. In "(a(b)c)" from
// offset 0, the bracket at 2 raises depth to 1, the one at 4 lowers it to 0, and the one at 6 is
// the match. Without a match the caret and selection stay as they are.
void MatchBracket(EditorState& s, const SyntaxPort* syntax)
{
    if (s.lines().empty()) return;
    const Pos at = s.caret;
    if (at.line.v > s.lines().count()) return;
    const std::string_view line = s.lines().text(at.line);
    // The caret may stand at or beyond the end of its line, where there is no character to read.
    if (at.col.offset() >= static_cast<int>(line.size())) return;
    const char here = line[at.col.offset()];
    if (!IsBracket(here)) return;
    static constexpr std::string_view kOpen = "([{<", kClose = ")]}>";
    const bool forward = kOpen.find(here) != std::string_view::npos;
    const char other = forward ? kClose[kOpen.find(here)] : kOpen[kClose.find(here)];
    // Without a syntax port every bracket counts; with one, those it does not report as code are
    // passed over.
    auto code = [&](Pos p) { return !syntax || syntax->isCode(s, p); };
    int depth = 0;
    LineNo n = at.line;
    int i = at.col.offset();
    LineCursor walk;
    for (;;) {
        std::string_view text = s.lines().text(n, walk);
        if (forward) {
            ++i;
            // A loop rather than a single step, because an empty line has no character at offset 0
            // and must be skipped too.
            while (i >= static_cast<int>(text.size())) {
                if (n.v >= s.lines().count()) return;
                n = n + 1;
                text = s.lines().text(n, walk);
                i = 0;
            }
        } else {
            --i;
            // An empty line sets i to -1 here, which sends the loop on to the line above.
            while (i < 0) {
                if (n.v <= 1) return;
                n = n - 1;
                text = s.lines().text(n, walk);
                i = static_cast<int>(text.size()) - 1;
            }
        }
        const char c = text[i];
        if (c != here && c != other) continue;
        const Pos p(n, ColNo::fromOffset(i));
        if (!code(p)) continue;
        if (c == here) ++depth;
        else if (depth == 0) {
            edits::CollapseTo(s, p);
            return;
        } else --depth;
    }
}

void SetMode(EditorState& s, SelectionMode mode)
{
    s.selectionMode = mode;
    // Only column mode keeps an anchor beyond the end of its line, so leaving that mode has to
    // clamp it.
    if (mode != SelectionMode::Column) s.anchor = s.clampToText(s.anchor);
}

void SelectAll(EditorState& s)
{
    if (s.lines().empty()) return;
    const LineNo last = s.lines().last();
    s.anchor = Pos(LineNo(1), ColNo(1));
    if (s.selectionMode != SelectionMode::Column) {
        s.caret = Pos(last, ColNo::fromOffset(s.lines().length(last)));
        return;
    }
    // A rectangle as wide as the longest line, so that it holds every
    // character whichever line is longest.
    std::size_t widest = 0;
    s.lines().forEach(LineNo(1), [&](std::string_view line) { widest = std::max(widest, line.size()); });
    // With lines of 3, 10 and 4 characters the caret is asked for at offset 10 of the last line,
    // beyond that line's own end, as far as clampCaret lets it.
    s.caret = s.clampCaret(Pos(last, ColNo::fromOffset(static_cast<int>(widest))));
}

void SetMarker(EditorState& s, int n)
{
    auto& mark = s.doc.bookmarks[static_cast<std::size_t>(n)];
    // Compares lines only: setting a marker again anywhere on its line removes it, and on another
    // line moves it to the caret.
    if (mark && mark->line == s.caret.line) mark.reset();
    else mark = s.caret;
}

void GotoMarker(EditorState& s, int n)
{
    // A marker that is not set leaves the caret where it is.
    if (const auto& mark = s.doc.bookmarks[static_cast<std::size_t>(n)]) SetCaret(s, *mark);
}

} // namespace

void Execute(EditorState& s, Command c, const Ports& ports)
{
    // Declared first, so it is destroyed last on every way out, after the undo group below has
    // ended.
    const CommandEndCheck check(s);
    if (const auto target = moves::Target(s, c, ports.syntax)) {
        // A view scroll that moves neither the view nor the caret is no
        // caret move, so it leaves the undo groups alone.
        const bool scrollOnly = c == Command::ecScrollUp || c == Command::ecScrollDown;
        // Asks ScrolledTop with the same amount that ScrollView applies next, so the test knows
        // beforehand whether the view will move. Commands other than the two scrolls always get
        // the break.
        if (!scrollOnly || *target != s.caret || moves::ScrolledTop(s, moves::ViewScroll(s, c)) != s.topLine)
            edits::AddGroupBreak(s);
        ScrollView(s, moves::ViewScroll(s, c));
        if (moves::Selects(c)) SetCaret(s, *target, true);
        else SetCaret(s, *target);
        ScrollCaretIntoView(s);
        return;
    }
    const int cmd = static_cast<int>(c);
    // The marker number is the distance from the first command of the range, so the ten commands
    // must stay consecutive and in order in the enum. Marker commands return before an undo group
    // is opened.
    if (cmd >= static_cast<int>(Command::ecGotoMarker0) && cmd <= static_cast<int>(Command::ecGotoMarker9)) {
        GotoMarker(s, cmd - static_cast<int>(Command::ecGotoMarker0));
        ScrollCaretIntoView(s);
        return;
    }
    if (cmd >= static_cast<int>(Command::ecSetMarker0) && cmd <= static_cast<int>(Command::ecSetMarker9)) {
        SetMarker(s, cmd - static_cast<int>(Command::ecSetMarker0));
        return;
    }
    // Lives until Execute returns, so whatever edits the one command makes fall into the same
    // group.
    UndoGroup group(s);
    switch (c) {
    case Command::ecToggleMode: s.insertMode = !s.insertMode; break;
    case Command::ecCopy: if (ports.clipboard) CopySelection(s, *ports.clipboard); break;
    case Command::ecCut: if (ports.clipboard) CutSelection(s, *ports.clipboard); break;
    case Command::ecPaste: if (ports.clipboard) PasteClipboard(s, *ports.clipboard); break;
    case Command::ecUndo: Undo(s); break;
    case Command::ecRedo: Redo(s); break;
    case Command::ecDeleteLastChar: keys::DeleteLastChar(s); break;
    case Command::ecDeleteLastWord: keys::DeleteLastWord(s, ports.syntax); break;
    case Command::ecDeleteChar: keys::DeleteChar(s); break;
    case Command::ecDeleteWord: keys::DeleteWord(s, ports.syntax); break;
    case Command::ecDeleteLine: keys::DeleteLine(s); break;
    case Command::ecDeleteEOL: keys::DeleteToLineEnd(s); break;
    case Command::ecLineBreak: keys::LineBreak(s, true); break;
    case Command::ecInsertLine: keys::LineBreak(s, false); break;
    case Command::ecSelectAll: SelectAll(s); break;
    case Command::ecBlockIndent: keys::BlockIndent(s); break;
    case Command::ecBlockUnindent: keys::BlockUnindent(s); break;
    case Command::ecNormalSelect: SetMode(s, SelectionMode::Normal); break;
    case Command::ecColumnSelect: SetMode(s, SelectionMode::Column); break;
    case Command::ecLineSelect: SetMode(s, SelectionMode::Line); break;
    case Command::ecMatchBracket: MatchBracket(s, ports.syntax); break;
    default: return; // ecContextHelp, ecTab, ecShiftTab and ecNone do nothing here
    }
    ScrollCaretIntoView(s);
}

} // namespace scrivelle
