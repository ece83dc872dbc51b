/*
 * Works out where a movement command takes the caret. Target reads the editor state and returns a
 * position without changing anything, so applying it, and extending the selection when Selects
 * says so, is left to the caller. ViewScroll and ScrolledTop do the same for the view; Target
 * calls both for the scroll commands, so that caret and view agree. GoToLine alone changes the
 * state.
 */
#include "moves.h"

#include "caret_view.h"
#include "edits.h"

#include <algorithm>

namespace scrivelle::moves {

namespace {

// Counts an empty buffer as one line, which keeps the clamps to 1..LastLine valid.
int LastLine(const EditorState& s) { return std::max(1, s.lines().count()); }

Pos LineEnd(const EditorState& s, Pos p)
{
    // Enhanced End: first to just after the last character that is neither
    // blank nor tab, from there to the real end.
    const std::string_view line = s.lines().empty() ? std::string_view() : s.lines().text(p.line);
    int trimmed = static_cast<int>(line.size());
    while (trimmed > 0 && (line[trimmed - 1] == ' ' || line[trimmed - 1] == '\t')) --trimmed;
    // For "ab" and two blanks soft is column 3 and hard is column 5: End goes from column 1 to 3,
    // from 3 to 5, and from 5 back to 3. Without trailing blanks both are the same column.
    const ColNo soft = ColNo::fromOffset(trimmed);
    const ColNo hard = ColNo::fromOffset(static_cast<int>(line.size()));
    return Pos(p.line, p.col == soft ? hard : soft);
}

Pos Vertical(const EditorState& s, Pos p, int delta)
{
    // The column is kept even where the new line is shorter.
    return Pos(LineNo(std::clamp(p.line.v + delta, 1, LastLine(s))), p.col);
}

} // namespace

Pos WordLeft(const EditorState& s, Pos p, const SyntaxPort* syntax)
{
    if (s.lines().empty()) return Pos(LineNo(1), ColNo(1));
    p = s.clampToText(p);
    if (p.col.v == 1) {
        if (p.line.v == 1) return p;
        const LineNo above = p.line - 1;
        return Pos(above, ColNo::fromOffset(s.lines().length(above)));
    }
    const std::string_view line = s.lines().text(p.line);
    // Skips back over non-word characters first, then over the word: in "foo  bar", offset 5 goes
    // to 3 and then to 0, the start of "foo".
    int i = p.col.offset();
    while (i > 0 && !IsWordChar(syntax, static_cast<unsigned char>(line[i - 1]))) --i;
    while (i > 0 && IsWordChar(syntax, static_cast<unsigned char>(line[i - 1]))) --i;
    return Pos(p.line, ColNo::fromOffset(i));
}

Pos WordRight(const EditorState& s, Pos p, const SyntaxPort* syntax)
{
    if (s.lines().empty()) return Pos(LineNo(1), ColNo(1));
    const std::string_view line = s.lines().text(s.clampToText(p).line);
    const int len = static_cast<int>(line.size());
    // A caret at or past the end of its line goes to column 1 of the next line, even if that line
    // starts with blanks; on the last line it goes to the line's end.
    if (p.col.offset() >= len) {
        if (p.line.v < s.lines().count()) return Pos(p.line + 1, ColNo(1));
        return Pos(p.line, ColNo::fromOffset(len));
    }
    // The reverse order of WordLeft, so that this too stops at a word's start: in "foo  bar",
    // offset 1 goes to 3 and then to 5.
    int i = p.col.offset();
    while (i < len && IsWordChar(syntax, static_cast<unsigned char>(line[i]))) ++i;
    while (i < len && !IsWordChar(syntax, static_cast<unsigned char>(line[i]))) ++i;
    return Pos(p.line, ColNo::fromOffset(i));
}

bool Selects(Command c)
{
    switch (c) {
    case Command::ecSelLeft: case Command::ecSelWordLeft: case Command::ecSelRight:
    case Command::ecSelWordRight: case Command::ecSelUp: case Command::ecSelDown:
    case Command::ecSelPageUp: case Command::ecSelPageTop: case Command::ecSelPageDown:
    case Command::ecSelPageBottom: case Command::ecSelLineStart: case Command::ecSelEditorTop:
    case Command::ecSelLineEnd: case Command::ecSelEditorBottom:
        return true;
    default:
        return false;
    }
}

int ViewScroll(const EditorState& s, Command c)
{
    // The same page size as in Target, so a page key moves view and caret by equal steps; at least
    // 1, so that it moves even with no visible lines.
    const int page = std::max(1, s.visibleLines);
    switch (c) {
    case Command::ecScrollUp: return -1;
    case Command::ecScrollDown: return 1;
    case Command::ecPageUp: case Command::ecSelPageUp: return -page;
    case Command::ecPageDown: case Command::ecSelPageDown: return page;
    default: return 0;
    }
}

LineNo ScrolledTop(const EditorState& s, int delta)
{
    // The clamp needs lastTopLine() to be 1 or more.
    return LineNo(std::clamp(s.topLine.v + delta, 1, s.lastTopLine().v));
}

std::optional<Pos> Target(const EditorState& s, Command c, const SyntaxPort* syntax)
{
    const Pos p = s.caret;
    const int page = std::max(1, s.visibleLines);
    switch (c) {
    case Command::ecLeft: case Command::ecSelLeft:
        if (p.col.v > 1) return Pos(p.line, p.col - 1);
        if (p.line.v > 1) return Pos(p.line - 1, ColNo::fromOffset(s.lineLength(p.line - 1)));
        return p;
    case Command::ecRight: case Command::ecSelRight:
        // Unlike Left, this never asks for the neighbouring line; clampCaret alone sets the limit.
        return s.clampCaret(Pos(p.line, p.col + 1));
    case Command::ecWordLeft: case Command::ecSelWordLeft: return WordLeft(s, p, syntax);
    case Command::ecWordRight: case Command::ecSelWordRight: return WordRight(s, p, syntax);
    case Command::ecUp: case Command::ecSelUp: return Vertical(s, p, -1);
    case Command::ecDown: case Command::ecSelDown: return Vertical(s, p, 1);
    case Command::ecScrollUp: case Command::ecScrollDown: {
        // The view scrolls from where it is (the wheel may have taken it
        // away from the caret), and the caret moves only as far as it must
        // to be in the view afterwards, also when the view could not move.
        const LineNo top = ScrolledTop(s, ViewScroll(s, c));
        const int bottom = std::min(top.v + page - 1, LastLine(s));
        return Pos(LineNo(std::clamp(p.line.v, top.v, std::max(top.v, bottom))), p.col);
    }
    case Command::ecPageUp: case Command::ecSelPageUp: return Vertical(s, p, -page);
    case Command::ecPageDown: case Command::ecSelPageDown: return Vertical(s, p, page);
    case Command::ecPageTop: case Command::ecSelPageTop:
        return Pos(LineNo(std::clamp(s.topLine.v, 1, LastLine(s))), p.col);
    case Command::ecPageBottom: case Command::ecSelPageBottom:
        return Pos(LineNo(std::clamp(s.topLine.v + page - 1, 1, LastLine(s))), p.col);
    case Command::ecLineStart: case Command::ecSelLineStart: return Pos(p.line, ColNo(1));
    case Command::ecLineEnd: case Command::ecSelLineEnd: return LineEnd(s, p);
    case Command::ecEditorTop: case Command::ecSelEditorTop: return Pos(LineNo(1), ColNo(1));
    case Command::ecEditorBottom: case Command::ecSelEditorBottom: {
        const LineNo last(LastLine(s));
        return Pos(last, ColNo::fromOffset(s.lineLength(last)));
    }
    default:
        return std::nullopt;
    }
}

void GoToLine(EditorState& s, long long n)
{
    // Clamped as long long before the cast, so a huge number ends at the last line instead of
    // wrapping.
    const int line = static_cast<int>(std::clamp<long long>(n, 1, LastLine(s)));
    edits::AddGroupBreak(s);
    // Has to be asked before the caret moves and the view scrolls, since ShowWithContext needs to
    // know how the view stood before.
    const bool wasInView = LineInView(s, LineNo(line));
    SetCaret(s, Pos(LineNo(line), ColNo(1)));
    ScrollCaretIntoView(s);
    ShowWithContext(s, LineNo(line), wasInView);
}

} // namespace scrivelle::moves
