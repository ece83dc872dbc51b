/*
 * Changes the text and keeps the histories that take changes back. An editing method saves what an
 * undo needs, changes the lines through a raw method such as insertText or removeText, and hands
 * the record to addUndo. takeBack and carryOut pop a record and send its inverse or the change
 * itself through apply, which uses the same raw methods but records nothing. The raw methods share
 * lines_ and move the bookmarks when line numbers shift.
 */
#include "document.h"

#include "text_ops.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace scrivelle {

// Prints the broken rule with its detail, if any, then aborts, so no caller goes on with a broken
// state.
void InvariantBroken(const char* rule, const std::string& detail)
{
    std::fprintf(stderr, "editor state broken: %s\n", rule);
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
    std::abort();
}

Document& Document::operator=(Document&& other)
{
    if (this == &other) return *this;
    lines_ = std::move(other.lines_);
    style_ = other.style_;
    undo_ = std::move(other.undo_);
    redo_ = std::move(other.redo_);
    group_ = other.group_;
    groupDepth_ = other.groupDepth_;
    bookmarks = other.bookmarks;
    changedFrom_ = LineNo(1);
    lineEdits_.replacedAll();
    return *this;
}

void Document::load(LineBuffer lines, LineBreakStyle style)
{
    // Asked before lines_ is replaced, as it is about the old text: a load over existing text
    // drops both histories, a load into an empty buffer keeps them.
    if (!lines_.empty()) {
        undo_.clear();
        redo_.clear();
    }
    lines_ = std::move(lines);
    style_ = style;
    noteChanged(LineNo(1));
    lineEdits_.replacedAll();
}

void Document::addUndo(UndoRecord&& r)
{
    // A new edit makes the redo records stale, since their positions belong to the text before it;
    // a group break changes no text and leaves them valid.
    if (r.kind != UndoKind::GroupBreak) redo_.clear();
    joinGroup(r);
    undo_.push(std::move(r));
}

// ---- Edits -------------------------------------------------------------------

UndoRecord Document::record(const EditInfo& info, Change change)
{
    UndoRecord r;
    r.kind = info.kind;
    r.mode = info.mode;
    r.change = std::move(change);
    r.caretBefore = info.caretBefore;
    r.anchorBefore = info.anchorBefore;
    return r;
}

Pos Document::insert(const EditInfo& info, Pos at, std::string_view text)
{
    const LineNo n = textops::ClampToText(lines_, at).line;
    const int len = n.v <= lines_.count() ? lines_.length(n) : 0;
    TextInserted c{at, at, std::string(text)};
    if (at.col.offset() > len) {
        // The blanks that pad the line up to the caret are part of the change.
        c.start = Pos(at.line, ColNo::fromOffset(len));
        // Inserting "x" at column 6 of "abc" makes len 3: the change starts at column 4 with two
        // blanks and "x" and ends at column 7, so removing that range gives "abc" again.
        c.text.insert(0, static_cast<std::size_t>(at.col.offset() - len), ' ');
    }
    c.start.line = LineNo(std::clamp(c.start.line.v, 1, std::max(1, lines_.count())));
    c.end = insertText(at, text);
    const Pos end = c.end;
    addUndo(record(info, std::move(c)));
    return end;
}

Pos Document::insertColumn(const EditInfo& info, Pos at, std::string_view text)
{
    ColumnInserted c{at, at, std::string(text), {}, 0};
    const int pieces = static_cast<int>(textops::SplitLines(text).size());
    const int existing = std::max(0, std::min(pieces, lines_.count() - at.line.v + 1));
    for (int i = 0; i < existing; ++i) c.linesBefore.emplace_back(lines_.text(at.line + i));
    // The empty buffer reads as one empty line: taking the insert back
    // leaves line 1, and empties it.
    if (c.linesBefore.empty()) c.linesBefore.emplace_back();
    c.linesAdded = lines_.empty() ? pieces - 1 : pieces - existing;
    c.end = insertColumnText(at, text);
    const Pos end = c.end;
    addUndo(record(info, std::move(c)));
    return end;
}

std::string Document::remove(const EditInfo& info, Pos a, Pos b, int pad)
{
    if (pad > 0) insertText(a, {}); // the line reaches a
    a = textops::ClampToText(lines_, a);
    b = textops::ClampToText(lines_, b);
    // With padding the record is made even if no text goes, because the blanks are themselves a
    // change that undo must take out.
    if (b <= a && pad == 0) return {};
    TextRemoved c{a, b, removeText(a, b), pad};
    std::string removed = c.text;
    addUndo(record(info, std::move(c)));
    return removed;
}

std::string Document::removeColumn(const EditInfo& info, Pos topLeft, Pos bottomRight)
{
    ColumnRemoved c{topLeft, bottomRight, removeColumnText(topLeft, bottomRight)};
    std::string removed = c.text;
    addUndo(record(info, std::move(c)));
    return removed;
}

void Document::changePrefixes(const EditInfo& info, LineNo first, std::vector<std::string> prefixes)
{
    PrefixesChanged c{first, std::move(prefixes), info.kind != UndoKind::Unindent};
    changeLinePrefixes(c);
    addUndo(record(info, std::move(c)));
}

void Document::addMarker(UndoKind kind, Pos caretBefore, Pos anchorBefore)
{
    addUndo(record(EditInfo{kind, SelectionMode::Normal, caretBefore, anchorBefore}, NoChange{}));
}

// ---- Undo and Redo -------------------------------------------------------------

UndoRecord Document::takeBack()
{
    UndoRecord r = undo_.pop();
    Change inverse = Inverse(r.change);
    apply(inverse);
    return r;
}

UndoRecord Document::carryOut()
{
    UndoRecord r = redo_.pop();
    apply(r.change);
    return r;
}

// Carries out a change in the direction it describes. The result lies behind inserted text, at the
// start of removed text, or at column 1 for prefixes; NoChange gives plain 1:1.
Pos Document::apply(Change& change)
{
    struct {
        Document& d;
        Pos operator()(NoChange&) const { return Pos(); }
        Pos operator()(TextInserted& c) const
        {
            const Pos end = d.insertText(c.start, c.text);
            // The text goes in first, while start still fits the line; then the pad blanks in
            // front of it go. Taking them first would shift what follows and put the text in the
            // wrong place.
            if (c.pad > 0) d.removeText(Pos(c.start.line, c.start.col - c.pad), c.start);
            return end;
        }
        Pos operator()(TextRemoved& c) const
        {
            // The blanks must be there again before the removal, or removeText would clamp the
            // start back to the line's end: joining "def" to "abc" from column 6 gives "abc", two
            // blanks and "def".
            if (c.pad > 0) d.insertText(c.start, {});
            d.removeText(c.start, c.end);
            return c.start;
        }
        Pos operator()(ColumnInserted& c) const { return d.insertColumnText(c.start, c.text); }
        Pos operator()(ColumnInsertTakenBack& c) const
        {
            d.restoreColumnLines(c.insert);
            return c.insert.start;
        }
        Pos operator()(ColumnRemoved& c) const
        {
            d.removeColumnText(c.start, c.end);
            return c.start;
        }
        Pos operator()(ColumnPutBack& c) const { return d.insertColumnText(c.removal.start, c.removal.text); }
        Pos operator()(PrefixesChanged& c) const
        {
            d.changeLinePrefixes(c);
            return Pos(c.first, ColNo(1));
        }
        Pos operator()(RunReplaced& c) const
        {
            if (c.done) return d.applyRun(*c.run, c.places);
            d.revertRun(*c.run, c.places.get());
            return c.start;
        }
    } carry{*this};
    return std::visit(carry, change);
}

// ---- The raw changes -------------------------------------------------------------

void Document::moveMarks(LineNo first, LineNo last, int added)
{
    const int removed = last - first;
    if (removed == 0 && added == 0) return;
    for (auto& m : bookmarks) {
        if (!m) continue;
        if (m->line > last) m->line = m->line - removed + added;
        else if (m->line > first) m->line = first;
    }
}

// The line of p is clamped to the text, and a column past the line's end is reached with blanks,
// even when text is empty; remove and apply use that to pad a line.
Pos Document::insertText(Pos p, std::string_view text)
{
    const LineBuffer::Packing packing(lines_);
    makeFirstLine();
    const LineNo n(std::clamp(p.line.v, 1, lines_.count()));
    std::string line(lines_.text(n));
    const std::size_t off = static_cast<std::size_t>(p.col.offset());
    if (off > line.size()) line.append(off - line.size(), ' ');
    const std::string tail = line.substr(off);
    line.resize(off);

    const auto parts = textops::SplitLines(text);
    if (off == 0 && parts.size() > 1 && parts.back().empty()) {
        // Whole lines in front of line n: they go in above it, and it moves
        // down as it is (so what stands on it can follow it).
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) insertLine(n + static_cast<int>(i), parts[i]);
        moveMarks(n, n, static_cast<int>(parts.size() - 1));
        return Pos(n + static_cast<int>(parts.size() - 1), ColNo(1));
    }
    if (parts.size() == 1) {
        line.append(parts[0]);
        const Pos end(n, ColNo::fromOffset(static_cast<int>(line.size())));
        line.append(tail);
        setLine(n, line);
        return end;
    }
    line.append(parts[0]);
    setLine(n, line);
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) insertLine(n + static_cast<int>(i), parts[i]);
    std::string lastLine(parts.back());
    // Taken before the tail joins, so it lies behind the inserted text: "x", a break and "y" at
    // column 3 of "abcd" give "abx" and "ycd", and the end is column 2 of the second line.
    const Pos end(n + static_cast<int>(parts.size() - 1), ColNo::fromOffset(static_cast<int>(lastLine.size())));
    lastLine.append(tail);
    insertLine(end.line, lastLine);
    moveMarks(n, n, static_cast<int>(parts.size() - 1));
    return end;
}

std::string Document::removeText(Pos a, Pos b)
{
    const LineBuffer::Packing packing(lines_);
    if (lines_.empty()) return {};
    a = textops::ClampToText(lines_, a);
    b = textops::ClampToText(lines_, b);
    if (b <= a) return {};
    std::string removed = textops::TextBetween(lines_, a, b);
    if (a.col.offset() == 0 && b.col.offset() == 0) {
        // Whole lines: they go, and line b moves up as it is.
        eraseLines(a.line, b.line - a.line);
        moveMarks(a.line, b.line, 0);
        return removed;
    }
    std::string joined(lines_.text(a.line).substr(0, a.col.offset()));
    joined += lines_.text(b.line).substr(b.col.offset());
    // Both halves are read before this, since with a and b on one line it overwrites their source.
    setLine(a.line, joined);
    if (b.line > a.line) eraseLines(a.line + 1, b.line - a.line);
    moveMarks(a.line, b.line, 0);
    return removed;
}

// A line stays even when it ends up empty, so no bookmark moves. Both edges are clamped to each
// line: columns 3 to 6 cut "abcd" down to "ab", and a line that ends before the block is left
// alone.
std::string Document::removeColumnText(Pos topLeft, Pos bottomRight)
{
    const LineBuffer::Packing packing(lines_);
    std::string removed = textops::ColumnText(lines_, topLeft, bottomRight);
    const int last = std::min(bottomRight.line.v, lines_.count());
    for (int n = topLeft.line.v; n <= last; ++n) {
        std::string line(lines_.text(LineNo(n)));
        const std::size_t from = std::min<std::size_t>(topLeft.col.offset(), line.size());
        const std::size_t to = std::min<std::size_t>(bottomRight.col.offset(), line.size());
        if (to > from) {
            line.erase(from, to - from);
            setLine(LineNo(n), line);
        }
    }
    return removed;
}

Pos Document::insertColumnText(Pos at, std::string_view text)
{
    const LineBuffer::Packing packing(lines_);
    makeFirstLine();
    const auto parts = textops::SplitLines(text);
    Pos end = at;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const LineNo n = at.line + static_cast<int>(i);
        // Lines are added just at the end of the text, so no bookmark has to move; an empty piece
        // still gets its line.
        if (n.v > lines_.count()) insertLine(n, {});
        end = Pos(n, at.col + static_cast<int>(parts[i].size()));
        if (parts[i].empty()) continue; // nothing to place: no padding either
        std::string line(lines_.text(n));
        const std::size_t off = static_cast<std::size_t>(at.col.offset());
        if (off > line.size()) line.append(off - line.size(), ' ');
        line.insert(off, parts[i]);
        setLine(n, line);
    }
    return end;
}

void Document::restoreColumnLines(const ColumnInserted& c)
{
    const LineBuffer::Packing packing(lines_);
    if (c.linesAdded > 0) {
        const LineNo before(lines_.count());
        eraseLines(LineNo(lines_.count() - c.linesAdded + 1), c.linesAdded);
        moveMarks(LineNo(std::max(1, lines_.count())), before, 0);
    }
    LineNo n = c.start.line;
    for (const std::string& line : c.linesBefore) {
        if (n.v > lines_.count()) break;
        setLine(n, line);
        n = n + 1;
    }
}

void Document::changeLinePrefixes(const PrefixesChanged& c)
{
    const LineBuffer::Packing packing(lines_);
    for (std::size_t i = 0; i < c.prefixes.size(); ++i) {
        const LineNo n = c.first + static_cast<int>(i);
        const std::string& prefix = c.prefixes[i];
        // An empty prefix keeps its place in the list, so that later prefixes still meet their own
        // lines.
        if (n.v > lines_.count() || prefix.empty()) continue;
        if (c.inserted) {
            setLine(n, prefix + std::string(lines_.text(n)));
        } else {
            const std::string_view line = lines_.text(n);
            // Takes off as many characters as the prefix has without comparing them; the limit
            // keeps substr from throwing on a shorter line.
            setLine(n, line.substr(std::min(prefix.size(), line.size())));
        }
    }
}

namespace {

std::string PosText(Pos p) { return std::to_string(p.line.v) + ":" + std::to_string(p.col.v); }

std::string RecordText(const char* list, std::size_t i, const UndoRecord& r)
{
    return std::string(list) + " record " + std::to_string(i) + " of kind " + std::to_string(int(r.kind)) +
           ", group " + std::to_string(r.group);
}

void CheckHistory(const char* name, const UndoList& list, int currentGroup)
{
    if (list.size() > kMaxUndo)
        InvariantBroken("a history holds at most 1024 records", std::string(name) + " holds " + std::to_string(list.size()));
    int lastGroup = kNoGroup;
    bool pasteOpen = false;
    bool pasteBegun = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const UndoRecord& r = list.at(i);
        // Breaks are left out of the order check, but the group numbers on either side of one must
        // still not go down.
        if (r.kind == UndoKind::GroupBreak) {
            if (r.group != kNoGroup) InvariantBroken("a group break belongs to no group", RecordText(name, i, r));
            continue;
        }
        if (r.group < 1 || r.group > currentGroup)
            InvariantBroken("a record's group is one that was opened", RecordText(name, i, r));
        if (r.group < lastGroup)
            InvariantBroken("group numbers never go down along a history",
                            RecordText(name, i, r) + " after group " + std::to_string(lastGroup));
        lastGroup = r.group;
        // The oldest records may have been dropped, and with them the begin
        // of the oldest paste; every other end has its begin before it.
        if (r.kind == UndoKind::PasteBegin) {
            if (pasteOpen) InvariantBroken("a paste begins inside another", RecordText(name, i, r));
            pasteOpen = pasteBegun = true;
        } else if (r.kind == UndoKind::PasteEnd) {
            if (!pasteOpen && pasteBegun) InvariantBroken("a paste ends that never began", RecordText(name, i, r));
            pasteOpen = false;
        }
    }
    if (pasteOpen) InvariantBroken("a paste that began has ended", std::string(name) + " ends inside a paste");
}

} // namespace

void Document::checkInvariant() const
{
    if (std::string why; !lines_.checkInvariant(&why)) InvariantBroken("the line buffer keeps its books", why);
    CheckHistory("undo list", undo_, group_);
    CheckHistory("redo list", redo_, group_);
    if (groupDepth_ != 0)
        InvariantBroken("no undo group is open between commands", "depth " + std::to_string(groupDepth_));
    // One past the last line is allowed, as a change that removed the last lines starts there.
    if (changedFrom_ && (changedFrom_->v < 1 || changedFrom_->v > lines_.count() + 1))
        InvariantBroken("the changed range starts within the text or just after it",
                        "line " + std::to_string(changedFrom_->v) + " of " + std::to_string(lines_.count()));
    const int lastLine = std::max(1, lines_.count());
    for (std::size_t i = 0; i < bookmarks.size(); ++i) {
        if (bookmarks[i] && (bookmarks[i]->line.v < 1 || bookmarks[i]->line.v > lastLine))
            InvariantBroken("every bookmark stands on a line of the text",
                            "bookmark " + std::to_string(i) + " at " + PosText(*bookmarks[i]) + ", " +
                                std::to_string(lines_.count()) + " lines");
    }
}

} // namespace scrivelle
