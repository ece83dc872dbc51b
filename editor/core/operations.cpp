// The editor operations that the program's handlers call.
#include "commands.h"
#include "edits.h"
#include "script_file.h"
#include "text_ops.h"
#include "up_to_nul.h"

#include <algorithm>
#include <functional>

namespace scrivelle {

void LoadScriptFile(EditorState& s, const std::string& path)
{
    LoadedScript loaded = ReadScriptFile(path); // fails before anything changes
    if (!s.lines().empty()) {
        s.caret = s.anchor = Pos(LineNo(1), ColNo(1));
        s.topLine = LineNo(1);
        s.leftColumn = DisplayCol(1);
        s.doc.bookmarks = {};
    }
    s.doc.load(std::move(loaded.lines), loaded.style);
}

void SaveScriptFile(const EditorState& s, const std::string& path)
{
    WriteScriptFile(s.lines(), s.doc.lineBreakStyle(), path);
}

// Joins the lines with CR LF, whatever break style the document has. Nothing follows the last
// line: "a" and "b" give a, CR LF, b.
std::string WholeText(const EditorState& s)
{
    std::string out;
    // A flag rather than a test for empty output, because an empty first line must still be
    // followed by a break.
    bool first = true;
    s.lines().forEach(LineNo(1), [&](std::string_view line) {
        if (!first) out += "\r\n";
        first = false;
        out += line;
    });
    return out;
}

bool HoldsNoText(const LineBuffer& lines)
{
    return lines.count() == 0 || (lines.count() == 1 && lines.length(LineNo(1)) == 0);
}

Pos SelectionStartPlace(const EditorState& s)
{
    if (!s.hasSelection()) return s.caret;
    // Column mode takes whichever of caret and anchor comes first in Pos order, not
    // selectionBegin.
    if (s.selectionMode == SelectionMode::Column) return std::min(s.caret, s.anchor);
    return s.selectionBegin();
}

CharIndex SelectionStart(const EditorState& s)
{
    const Pos p = SelectionStartPlace(s);
    // Lines after the last count as the last; in the empty buffer the
    // column alone counts.
    const int line = std::clamp(p.line.v, 1, std::max(1, s.lines().count()));
    const std::int64_t before = s.lines().empty() ? 0 : s.lines().charsBefore(LineNo(line));
    // The index counts from 0: with 4 characters before the line, column 3 gives 4 + 3 - 1 = 6. In
    // an empty buffer column 5 gives 4.
    return CharIndex(before + p.col.v - 1);
}

void SetSelectionStart(EditorState& s, CharIndex index)
{
    // The line whose characters, break included, hold the index; past the
    // end of the text the line after the last, which the clamp makes the
    // last.
    const LineNo line = s.lines().lineAtChar(index.v);
    Pos target(line, ColNo(1));
    // Past the last line the target stays at column 1, and clampCaret brings it back.
    if (line.v <= s.lines().count()) {
        // Reverses SelectionStart: index 6 with 4 characters before the line gives column 3. The
        // max below lifts a negative index to column 1.
        const std::int64_t column = index.v - s.lines().charsBefore(line) + 1;
        target.col = ColNo(static_cast<int>(std::max<std::int64_t>(column, 1)));
    }
    edits::CollapseTo(s, s.clampCaret(target));
}

// The selection is deleted before the text is checked, so empty text just deletes it. The
// insertion then goes to the caret as the deletion left it, and the group spans both edits.
void ReplaceSelection(EditorState& s, std::string_view text)
{
    const CommandEndCheck check(s);
    UndoGroup group(s);
    if (s.hasSelection()) edits::DeleteSelection(s);
    text = UpToNul(text);
    if (text.empty()) return;
    const Pos end = edits::Insert(s, UndoKind::Insert, s.caret, text);
    edits::CollapseTo(s, end);
}


void TypeChar(EditorState& s, unsigned char c)
{
    const CommandEndCheck check(s);
    if (c < 32 || c == 127) return;
    const char ch = static_cast<char>(c);
    if (!s.insertMode && !s.hasSelection() && !s.lines().empty()) {
        const Pos at = s.clampToText(s.caret);
        if (at == s.caret && at.col.offset() < s.lineLength(at.line)) {
            // Overwrite takes the one character under the caret, as a
            // selection of the normal mode whatever mode is in force: in
            // line mode a selection would be the whole line.
            UndoGroup group(s);
            edits::Remove(s, UndoKind::DeleteSelection, at, Pos(at.line, at.col + 1));
            edits::CollapseTo(s, edits::Insert(s, UndoKind::Insert, at, std::string_view(&ch, 1)));
            return;
        }
    }
    ReplaceSelection(s, std::string_view(&ch, 1));
}

std::string SelectedText(const EditorState& s)
{
    if (!s.hasSelection()) return {};
    switch (s.selectionMode) {
    case SelectionMode::Column:
        return textops::ColumnText(s.lines(), s.selectionBegin(), s.selectionEnd());
    case SelectionMode::Line: {
        std::string out;
        LineCursor walk;
        for (LineNo n = s.selectionBegin().line; n <= s.selectionEnd().line; n = n + 1) {
            out += s.lines().text(n, walk);
            out += "\r\n";
        }
        return out;
    }
    case SelectionMode::Normal:
        break;
    }
    return textops::TextBetween(s.lines(), s.selectionBegin(), s.selectionEnd());
}

void CopySelection(const EditorState& s, ClipboardPort& clipboard)
{
    // Without a selection the clipboard keeps what it holds.
    if (!s.hasSelection()) return;
    // The mode goes along with the text, so that PasteClipboard can put it back as a block or as
    // whole lines.
    clipboard.put(ClipboardContent{SelectedText(s), s.selectionMode, true});
}

void CutSelection(EditorState& s, ClipboardPort& clipboard)
{
    if (!s.hasSelection()) return;
    UndoGroup group(s);
    // Must come before the deletion, since it reads the text that is about to go.
    CopySelection(s, clipboard);
    edits::DeleteSelection(s);
}

namespace {

// Inserts text at the caret in the given mode as one record of `kind`.
Pos InsertInMode(EditorState& s, UndoKind kind, std::string_view text, SelectionMode mode)
{
    switch (mode) {
    case SelectionMode::Column:
        return edits::InsertColumn(s, kind, s.caret, text);
    case SelectionMode::Line: {
        std::string whole(text);
        // Without a final break the inserted text would run into the line it is put in front of.
        if (whole.empty() || (whole.back() != '\n' && whole.back() != '\r')) whole += "\r\n";
        // Whole lines go in above the caret's line, whatever its column. The clamp covers a caret
        // past the last line and an empty buffer.
        const LineNo n(std::clamp(s.caret.line.v, 1, std::max(1, s.lines().count())));
        return edits::Insert(s, kind, Pos(n, ColNo(1)), whole);
    }
    case SelectionMode::Normal:
        break;
    }
    return edits::Insert(s, kind, s.caret, text);
}

} // namespace

void PasteClipboard(EditorState& s, ClipboardPort& clipboard)
{
    const auto content = clipboard.get();
    if (!content) return;
    const std::string_view text = UpToNul(content->text);
    // Returns before anything is deleted, so an empty paste keeps the selection, unlike
    // ReplaceSelection.
    if (text.empty()) return;
    // Text that comes without a mode is pasted in the editor's current one.
    const SelectionMode mode = content->hasMode ? content->mode : s.selectionMode;
    UndoGroup group(s);
    // The two markers enclose both the deletion and the insertion.
    s.doc.addMarker(UndoKind::PasteBegin);
    if (s.hasSelection()) edits::DeleteSelection(s);
    const Pos end = InsertInMode(s, UndoKind::Paste, text, mode);
    s.doc.addMarker(UndoKind::PasteEnd);
    edits::CollapseTo(s, end);
}

void SetCaret(EditorState& s, Pos p, bool keepSelection)
{
    p = s.clampCaret(p);
    // Moving the caret alone leaves the anchor in place, which extends or shrinks the selection.
    if (keepSelection) s.caret = p;
    else edits::CollapseTo(s, p);
}

void SetAnchor(EditorState& s, Pos p)
{
    p = s.clampCaret(p);
    // In column mode the anchor may stand wherever the caret may; in the other modes it is held to
    // the text.
    s.anchor = s.selectionMode == SelectionMode::Column ? p : s.clampToText(p);
}

void SelectWordAt(EditorState& s, Pos p, const SyntaxPort* syntax)
{
    if (s.lines().empty()) return;
    p = s.clampToText(p);
    const std::string_view line = s.lines().text(p.line);
    int from = p.col.offset();
    int to = from;
    // Does no range check: i must be at least 0 and below the line's size, which each caller tests
    // first.
    auto word = [&](int i) { return IsWordChar(syntax, static_cast<unsigned char>(line[i])); };
    // A word at p is taken in both directions; failing that, the word that ends right before p. In
    // "foo bar" at offset 3, the blank, this selects "foo". With no word on either side only the
    // caret is set.
    if (to < static_cast<int>(line.size()) && word(to)) {
        while (from > 0 && word(from - 1)) --from;
        while (to < static_cast<int>(line.size()) && word(to)) ++to;
    } else if (from > 0 && word(from - 1)) {
        while (from > 0 && word(from - 1)) --from;
    } else {
        SetCaret(s, p);
        return;
    }
    s.anchor = Pos(p.line, ColNo::fromOffset(from));
    s.caret = Pos(p.line, ColNo::fromOffset(to));
}

namespace {

// Whether a drop at `target` (limited to the text) falls inside the
// selection: in normal mode between its ends, in line mode on one of its
// lines, in column mode within its rectangle, edges included.
bool DropsInside(const EditorState& s, Pos target)
{
    const Pos begin = s.selectionBegin();
    const Pos end = s.selectionEnd();
    switch (s.selectionMode) {
    case SelectionMode::Normal: return target >= begin && target <= end;
    case SelectionMode::Line: return target.line >= begin.line && target.line <= end.line;
    case SelectionMode::Column:
        return target.line >= begin.line && target.line <= end.line && target.col >= begin.col && target.col <= end.col;
    }
    return false;
}

// Where the drop point stands once a moved selection has gone: it moves up,
// or left, by whatever is removed in front of it.
Pos AfterRemoval(const EditorState& s, Pos target)
{
    const Pos begin = s.selectionBegin();
    const Pos end = s.selectionEnd();
    switch (s.selectionMode) {
    case SelectionMode::Normal:
        if (target <= end) return target;
        if (target.line == end.line) return Pos(begin.line, begin.col + (target.col - end.col));
        return Pos(target.line - (end.line - begin.line), target.col);
    case SelectionMode::Line:
        if (target.line <= end.line) return target;
        return Pos(target.line - (end.line - begin.line + 1), target.col);
    case SelectionMode::Column:
        // A line that reaches beyond the block loses the block's whole
        // width; the lines stay.
        if (target.line < begin.line || target.line > end.line || target.col <= end.col) return target;
        return Pos(target.line, target.col - (end.col - begin.col));
    }
    return target;
}

} // namespace

void DropSelection(EditorState& s, Pos target, bool copy)
{
    if (!s.hasSelection() || s.lines().empty()) return;
    target = s.clampToText(target);
    if (DropsInside(s, target)) return;
    const SelectionMode mode = s.selectionMode;
    const std::string text = SelectedText(s);
    UndoGroup group(s);
    // The drop is a step of its own for Undo: it joins neither the edits
    // before it nor those after it, whatever their kind.
    edits::AddGroupBreak(s);
    if (!copy) {
        target = AfterRemoval(s, target);
        edits::DeleteSelection(s);
        target = s.clampToText(target);
    }
    s.caret = s.anchor = target;
    const Pos dropEnd = InsertInMode(s, UndoKind::Insert, text, mode);
    s.anchor = mode == SelectionMode::Line ? Pos(target.line, ColNo(1)) : target;
    s.caret = s.clampCaret(dropEnd);
    edits::AddGroupBreak(s);
}

} // namespace scrivelle
