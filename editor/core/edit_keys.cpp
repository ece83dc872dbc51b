/*
 * Turns each editing key into a range of text to insert or remove, passes it to the edits
 * functions, which work on the shared EditorState, and then places the caret. Positions are worked
 * out from the text before the change, as line lengths and views no longer hold after it. Most
 * commands limit the caret's line to the text but keep its column, which may stand beyond the
 * line's end, so each has to decide what that empty space means. The block commands instead go
 * through the document's prefix change and shift caret and anchor by what was recorded.
 */
#include "edit_keys.h"

#include "edits.h"
#include "moves.h"
#include "text_ops.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace scrivelle::keys {

using textops::LeadingCount;
using textops::LeadingWidth;

// Picks one of four cases by where the caret stands: on an empty line, at or beyond the end, at
// column 1, or inside the text. Without moveCaret the break is still inserted but the caret
// returns to where it stood.
void LineBreak(EditorState& s, bool moveCaret)
{
    if (s.hasSelection()) edits::DeleteSelection(s);
    const Pos c(s.clampToText(s.caret).line, s.caret.col);
    const LineNo n = c.line;
    // The empty buffer reads as one empty line (the insertion makes it).
    const std::string line(s.lines().empty() ? std::string_view() : s.lines().text(n));
    const int len = static_cast<int>(line.size());
    Pos next;
    if (len == 0) {
        // The caret lands under the indent of the nearest line above that
        // has text; no blanks are written.
        const LineNo k = s.lines().findUpward(n - 1, [](std::string_view l) { return !l.empty(); });
        const int col = k.v >= 1 ? LeadingWidth(s.lines().text(k)) + 1 : 1;
        edits::Insert(s, UndoKind::LineBreak, Pos(n, ColNo(1)), "\r\n");
        next = Pos(n + 1, ColNo(col));
    } else if (c.col.offset() >= len) {
        // The insertion is at the line's end even if the caret stands further right, again to
        // avoid padding. The new line repeats the leading characters as they are, tabs included,
        // but Ctrl+N leaves it empty.
        std::string inserted = "\r\n";
        if (moveCaret) inserted += line.substr(0, LeadingCount(line));
        next = edits::Insert(s, UndoKind::LineBreak, Pos(n, ColNo::fromOffset(len)), inserted);
    } else if (c.col.v == 1) {
        edits::Insert(s, UndoKind::LineBreak, Pos(n, ColNo(1)), "\r\n");
        next = Pos(n + 1, ColNo(1));
    } else {
        // Only the part left of the caret sets the indent. For "    foobar" at column 7, left is "
        // fo" and the new line reads "    obar". With the caret inside the indent, at column 3 of
        // "    foo", two blanks are added to the two that move down, so the text keeps its column.
        const std::string left = line.substr(0, c.col.offset());
        const std::string inserted = "\r\n" + std::string(LeadingWidth(left), ' ');
        next = edits::Insert(s, UndoKind::LineBreak, c, inserted);
    }
    edits::CollapseTo(s, moveCaret ? next : c);
}

// The order of the cases matters: column 1 joins lines, a caret beyond the end or on an empty line
// moves without changing text, and the unindent is tried before the plain removal of one
// character.
void DeleteLastChar(EditorState& s)
{
    if (s.hasSelection()) {
        edits::DeleteSelection(s);
        return;
    }
    if (s.lines().empty()) return;
    const Pos c(s.clampToText(s.caret).line, s.caret.col);
    const LineNo n = c.line;
    const std::string_view line = s.lines().text(n);
    const int len = static_cast<int>(line.size());
    if (c.col.v == 1) {
        if (n.v == 1) return;
        // The joining point is taken before the removal, while the line above still has its old
        // length.
        const Pos join(n - 1, ColNo::fromOffset(s.lines().length(n - 1)));
        edits::Remove(s, UndoKind::Backspace, join, Pos(n, ColNo(1)));
        edits::CollapseTo(s, join);
        return;
    }
    if (len > 0 && c.col.offset() > len) {
        edits::CollapseTo(s, Pos(n, ColNo::fromOffset(len)));
        return;
    }
    if (len == 0) {
        // Nothing is removed here, as the line holds no text. From column 9, with indents of 4 and
        // then 8 characters above, the line with 8 is not shorter than 8, so the caret goes to
        // column 5.
        const int want = c.col.v - 1;
        const LineNo k = s.lines().findUpward(n - 1, [want](std::string_view l) { return textops::IndentShorterThan(l, want); });
        const int col = k.v >= 1 ? LeadingCount(s.lines().text(k)) + 1 : 1;
        edits::CollapseTo(s, Pos(n, ColNo(col)));
        return;
    }
    const int count = LeadingCount(line);
    if (c.col.v == count + 1 && c.col.v >= 2) {
        // Unindent to the indent of the nearest line above with less of it.
        const LineNo k = s.lines().findUpward(n - 1, [count](std::string_view l) { return textops::IndentShorterThan(l, count); });
        const int other = k.v >= 1 ? LeadingCount(s.lines().text(k)) : 0;
        // The blanks go from the line's start, not from just before the caret. With 8 of them and
        // 4 on the line found, columns 1 to 4 are removed and the caret lands at column 5.
        edits::Remove(s, UndoKind::Backspace, Pos(n, ColNo(1)), Pos(n, ColNo::fromOffset(count - other)));
        edits::CollapseTo(s, Pos(n, ColNo::fromOffset(other)));
        return;
    }
    const Pos before(n, c.col - 1);
    edits::Remove(s, UndoKind::Backspace, before, c);
    edits::CollapseTo(s, before);
}

namespace {

// Deletes the line break at the end of the caret's line, padding the line
// with blanks up to a caret beyond its end first.
void JoinNextLine(EditorState& s, Pos c)
{
    const int len = s.lines().length(c.line);
    // On a line of 3 characters with the caret at column 6, the offset is 5 and two blanks are
    // added. The caller must have made sure that a next line exists.
    const int pad = std::max(0, c.col.offset() - len);
    edits::Remove(s, UndoKind::ForwardDelete, c, Pos(c.line + 1, ColNo(1)), pad);
    edits::CollapseTo(s, c);
}

} // namespace

// At or beyond the end of a line the next line is joined on; on the last line nothing happens
// there.
void DeleteChar(EditorState& s)
{
    if (s.hasSelection()) {
        edits::DeleteSelection(s);
        return;
    }
    if (s.lines().empty()) return;
    const Pos c(s.clampToText(s.caret).line, s.caret.col);
    const int len = s.lines().length(c.line);
    if (c.col.offset() < len) {
        edits::Remove(s, UndoKind::ForwardDelete, c, Pos(c.line, c.col + 1));
        edits::CollapseTo(s, c);
    } else if (c.line.v < s.lines().count()) {
        JoinNextLine(s, c);
    }
}

void DeleteLine(EditorState& s)
{
    if (s.lines().empty()) return;
    const LineNo n = s.clampToText(s.caret).line;
    const int len = s.lines().length(n);
    // The last line has no break after it to remove, so it is emptied and stays; other lines go
    // together with their break.
    if (n.v == s.lines().count()) {
        if (len == 0) return;
        edits::Remove(s, UndoKind::ForwardDelete, Pos(n, ColNo(1)), Pos(n, ColNo::fromOffset(len)));
    } else {
        edits::Remove(s, UndoKind::ForwardDelete, Pos(n, ColNo(1)), Pos(n + 1, ColNo(1)));
    }
    edits::CollapseTo(s, Pos(n, ColNo(1)));
}

// A caret beyond the end removes nothing and keeps its column; a selection is dropped, not
// deleted.
void DeleteToLineEnd(EditorState& s)
{
    if (s.lines().empty()) return;
    const Pos c(s.clampToText(s.caret).line, s.caret.col);
    const int len = s.lines().length(c.line);
    if (c.col.offset() < len)
        edits::Remove(s, UndoKind::ForwardDelete, c, Pos(c.line, ColNo::fromOffset(len)));
    edits::CollapseTo(s, c);
}

void DeleteLastWord(EditorState& s, const SyntaxPort* syntax)
{
    if (s.lines().empty()) return;
    // Here the column is limited too, so a caret beyond the line's end starts from the last
    // character's end and no padding is needed.
    const Pos c = s.clampToText(s.caret);
    const Pos from = moves::WordLeft(s, c, syntax);
    if (from < c) edits::Remove(s, UndoKind::Backspace, from, c);
    edits::CollapseTo(s, from);
}

void DeleteWord(EditorState& s, const SyntaxPort* syntax)
{
    if (s.lines().empty()) return;
    const Pos c(s.clampToText(s.caret).line, s.caret.col);
    const std::string_view line = s.lines().text(c.line);
    const int len = static_cast<int>(line.size());
    if (c.col.offset() >= len) {
        if (c.line.v < s.lines().count()) JoinNextLine(s, c);
        return;
    }
    int i = c.col.offset();
    // The cast keeps bytes above 127 from turning negative, which would pass the test for blanks
    // below. In "foo  bar" from column 1, the first loop stops at offset 3 and the second at 5, so
    // "foo  " is removed.
    auto word = [&](int k) { return IsWordChar(syntax, static_cast<unsigned char>(line[k])); };
    while (i < len && word(i)) ++i;
    while (i < len && static_cast<unsigned char>(line[i]) <= 32 && !word(i)) ++i;
    if (i > c.col.offset()) edits::Remove(s, UndoKind::ForwardDelete, c, Pos(c.line, ColNo::fromOffset(i)));
    edits::CollapseTo(s, c);
}

namespace {

// The lines a block command acts on: those the selection touches, less a
// last line where the selection ends at column 1.
std::pair<LineNo, LineNo> BlockLines(const EditorState& s)
{
    const Pos b = s.selectionBegin();
    const Pos e = s.selectionEnd();
    LineNo last = e.line;
    if (e.col.v == 1 && e.line > b.line) last = last - 1;
    return {b.line, LineNo(std::min(last.v, s.lines().count()))};
}

} // namespace

Pos AfterPrefixes(Pos p, const PrefixesChanged& c)
{
    // The prefixes are indexed by distance from the first line, so positions outside the block
    // come back unchanged.
    const int i = p.line - c.first;
    if (i < 0 || i >= static_cast<int>(c.prefixes.size())) return p;
    const int k = static_cast<int>(c.prefixes[static_cast<std::size_t>(i)].size());
    if (k == 0) return p;
    if (c.inserted) return p.col.v == 1 ? p : Pos(p.line, p.col + k);
    // A position inside the removed prefix would fall before the line: column 3 less 4 gives -1,
    // which becomes 1.
    return Pos(p.line, ColNo(std::max(1, p.col.v - k)));
}

namespace {

// Carries out the block indent or unindent of `prefixes` from line
// `first` on, and moves caret and anchor with their lines' starts.
void ChangePrefixes(EditorState& s, UndoKind kind, LineNo first, std::vector<std::string> prefixes)
{
    // The old caret and anchor go into the record, so they must not move before this call. The
    // prefixes are moved into it as well, which is why they are read back from the newest undo
    // record.
    s.doc.changePrefixes(EditInfo{kind, s.selectionMode, s.caret, s.anchor}, first, std::move(prefixes));
    const auto& done = std::get<PrefixesChanged>(s.doc.undoList().newest()->change);
    s.caret = s.clampCaret(AfterPrefixes(s.caret, done));
    s.anchor = s.clampCaret(AfterPrefixes(s.anchor, done));
}

} // namespace

void BlockIndent(EditorState& s)
{
    if (!s.hasSelection() || s.lines().empty()) return;
    const auto [first, last] = BlockLines(s);
    // The lower limit of 0 keeps a negative line count from becoming a huge vector size.
    ChangePrefixes(s, UndoKind::Indent, first,
                   std::vector<std::string>(static_cast<std::size_t>(std::max(0, last - first + 1)), std::string(8, ' ')));
}

void BlockUnindent(EditorState& s)
{
    if (!s.hasSelection() || s.lines().empty()) return;
    const auto [first, last] = BlockLines(s);
    std::vector<std::string> prefixes;
    bool any = false;
    LineCursor walk;
    for (LineNo n = first; n <= last; n = n + 1) {
        const std::string_view line = s.lines().text(n, walk);
        // Takes one tab, or up to 8 blanks with a tab that follows fewer than 8: three blanks and
        // a tab give 4 characters, eight blanks and a tab give 8.
        std::size_t k = 0;
        if (!line.empty() && line[0] == '\t') {
            k = 1;
        } else {
            while (k < 8 && k < line.size() && line[k] == ' ') ++k;
            if (k < 8 && k < line.size() && line[k] == '\t') ++k;
        }
        // Lines with nothing to take still add an empty prefix, to keep the index in step with the
        // lines.
        prefixes.emplace_back(line.substr(0, k));
        any = any || k > 0;
    }
    // Leaves without an undo record when no line would change.
    if (!any) return;
    ChangePrefixes(s, UndoKind::Unindent, first, std::move(prefixes));
}

} // namespace scrivelle::keys
