#include "replace_run.h"

#include "edits.h"

#include <algorithm>

namespace scrivelle {

namespace {

// Bookmarks follow the lines they stand on.
void MarksAfterInsert(EditorState& s, LineNo at, int added)
{
    if (added == 0) return;
    for (auto& m : s.bookmarks)
        if (m && m->line > at) m->line = m->line + added;
}

void MarksAfterJoin(EditorState& s, LineNo first, int removed)
{
    if (removed == 0) return;
    for (auto& m : s.bookmarks) {
        if (!m) continue;
        if (m->line.v > first.v + removed) m->line = m->line - removed;
        else if (m->line > first) m->line = first;
    }
}

// Puts `text` (lines split at LF) in place of line n; returns how many lines
// were added.
int SetLines(EditorState& s, LineNo n, std::string_view text)
{
    std::size_t nl = text.find('\n');
    s.doc.setLine(n, text.substr(0, nl));
    int added = 0;
    while (nl != std::string_view::npos) {
        text.remove_prefix(nl + 1);
        nl = text.find('\n');
        ++added;
        s.doc.insertLine(n + added, text.substr(0, nl));
    }
    MarksAfterInsert(s, n, added);
    return added;
}

} // namespace

Pos ApplyReplaceRun(EditorState& s, const ReplaceRunData& run)
{
    Pos after = s.caret;
    int shift = 0; // lines the run has added above the current one
    std::size_t oldAt = 0, newAt = 0;
    std::string out;
    const auto& ch = run.changes;
    for (std::size_t i = 0; i < ch.size();) {
        const LineNo n(ch[i].line + shift);
        const std::string_view line = s.lines().text(n);
        out.clear();
        std::size_t pos = 0;
        std::size_t lastEnd = 0; // in `out`, after the last new text
        for (; i < ch.size() && ch[i].line + shift == n.v; ++i) {
            const RunChange& c = ch[i];
            out.append(line.substr(pos, static_cast<std::size_t>(c.offset) - pos));
            out.append(run.newTexts, newAt, c.newLength);
            lastEnd = out.size();
            pos = static_cast<std::size_t>(c.offset) + c.oldLength;
            oldAt += c.oldLength;
            newAt += c.newLength;
        }
        out.append(line.substr(std::min(pos, line.size())));
        const std::string_view head(out.data(), lastEnd);
        const auto breaks = static_cast<int>(std::count(head.begin(), head.end(), '\n'));
        const std::size_t lineStart = head.rfind('\n');
        const std::size_t col = lineStart == std::string_view::npos ? lastEnd : lastEnd - lineStart - 1;
        after = Pos(n + breaks, ColNo::fromOffset(static_cast<int>(col)));
        shift += SetLines(s, n, out);
    }
    return after;
}

void RevertReplaceRun(EditorState& s, const ReplaceRunData& run)
{
    std::size_t oldAt = 0, newAt = 0;
    std::string joined, out;
    const auto& ch = run.changes;
    for (std::size_t i = 0; i < ch.size();) {
        const LineNo n(ch[i].line);
        std::size_t j = i;
        int breaks = 0;
        for (std::size_t k = newAt; j < ch.size() && ch[j].line == n.v; ++j) {
            breaks += static_cast<int>(std::count(run.newTexts.begin() + static_cast<std::ptrdiff_t>(k),
                                                  run.newTexts.begin() + static_cast<std::ptrdiff_t>(k + ch[j].newLength), '\n'));
            k += ch[j].newLength;
        }
        joined.assign(s.lines().text(n));
        for (int b = 1; b <= breaks; ++b) {
            joined += '\n';
            joined += s.lines().text(n + b);
        }
        out.clear();
        std::size_t pos = 0;     // in `joined`
        std::size_t origPos = 0; // in the line as it was
        for (; i < j; ++i) {
            const RunChange& c = ch[i];
            const std::size_t same = static_cast<std::size_t>(c.offset) - origPos;
            out.append(joined, pos, same);
            out.append(run.oldTexts, oldAt, c.oldLength);
            pos += same + c.newLength;
            origPos = static_cast<std::size_t>(c.offset) + c.oldLength;
            oldAt += c.oldLength;
            newAt += c.newLength;
        }
        out.append(joined, std::min(pos, joined.size()));
        s.doc.setLine(n, out);
        if (breaks > 0) {
            s.doc.eraseLines(n + 1, breaks);
            MarksAfterJoin(s, n, breaks);
        }
    }
}

void ReplaceRun(EditorState& s, std::shared_ptr<const ReplaceRunData> run)
{
    const CommandEndCheck check(s);
    if (!run || run->changes.empty()) return;
    UndoGroup group(s);
    UndoRecord r;
    r.kind = UndoKind::ReplaceRun;
    r.caretBefore = s.caret;
    r.anchorBefore = s.anchor;
    const Pos after = ApplyReplaceRun(s, *run);
    r.start = Pos(LineNo(run->changes.front().line), ColNo::fromOffset(run->changes.front().offset));
    r.end = after;
    r.run = std::move(run);
    s.doc.addUndo(std::move(r));
    edits::CollapseTo(s, s.clampCaret(after));
}

void TakeBackReplaceRun(EditorState& s, const UndoRecord& r)
{
    if (!r.run) return;
    RevertReplaceRun(s, *r.run);
    s.caret = s.clampCaret(r.caretBefore);
    s.anchor = s.selectionMode == SelectionMode::Column ? s.clampCaret(r.anchorBefore) : s.clampToText(r.anchorBefore);
}

void DoReplaceRunAgain(EditorState& s, const UndoRecord& r)
{
    if (!r.run) return;
    edits::CollapseTo(s, s.clampCaret(ApplyReplaceRun(s, *r.run)));
}

} // namespace scrivelle
