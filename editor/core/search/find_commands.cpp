/*
 * Turns the caret and selection, together with a matcher, into searching, replacing and jumping to
 * a line. A long search is an object built from a snapshot of the state; step() is handed the
 * lines on each call, scans up to a budget and keeps its place for the next call. Neither run
 * edits the text: the outcome goes to SelectMatch or ApplyReplaceAll once step() has returned
 * true. The lines must stay unchanged between steps, since the stored line numbers and offsets
 * refer to them, and the matcher, held by reference, must outlive the run.
 */
#include "search/find_commands.h"

#include "core/caret_view.h"
#include "core/commands.h"
#include "core/edits.h"

#include <algorithm>

namespace scrivelle::search {

namespace {

void AddGroupBreak(EditorState& s)
{
    // As the caret keys do: no break on top of a break, none in an empty list.
    const UndoRecord* top = s.doc.undoList().newest();
    if (!s.groupUndo || !top || top->kind == UndoKind::GroupBreak) return;
    // The marker records the caret and anchor as they are now, so callers add it before they move
    // the caret or edit.
    s.doc.addMarker(UndoKind::GroupBreak, s.caret, s.anchor);
}

std::size_t TotalBytes(const LineBuffer& lines)
{
    // At least 1, because progress() divides by it.
    return static_cast<std::size_t>(std::max<std::int64_t>(1, lines.charsBefore(lines.last() + 1)));
}

std::size_t OffsetIn(const EditorState& s, Pos p)
{
    // A caret can stand past the end of its line. On a line of 5 bytes, offset 9 becomes 6, one
    // beyond the last place where an empty match can begin.
    return static_cast<std::size_t>(std::min(p.col.offset(), s.lineLength(p.line) + 1));
}

// A new text's line breaks as LF, the only break a replacement run holds.
std::string BreaksAsLf(std::string t)
{
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r') {
            out += '\n';
            // CR LF is one break, so its LF is skipped: "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

} // namespace

std::string InitialFindText(const EditorState& s, std::string_view last)
{
    if (s.lines().empty()) return std::string(last);
    if (s.hasSelection() && s.selectionMode != SelectionMode::Line) {
        const Pos b = s.selectionBegin(), e = s.selectionEnd();
        if (b.line == e.line && b.line.v <= s.lines().count()) {
            const std::string_view t = s.lines().text(b.line);
            // Both ends are cut to the text, since substr throws for a start past the end. A
            // selection that covers no text falls through to the name at the caret.
            const auto from = std::min<std::size_t>(b.col.offset(), t.size());
            const auto to = std::min<std::size_t>(e.col.offset(), t.size());
            if (to > from) return std::string(t.substr(from, to - from));
        }
    }
    const Pos c = s.clampToText(s.caret);
    const std::string_view t = s.lines().text(c.line);
    // Grows outwards from the caret in both directions. In "x = speed;" with the caret at offset
    // 6, a stops at 4 and b at 9, which gives "speed"; a caret right after the name finds it too.
    std::size_t a = static_cast<std::size_t>(c.col.offset());
    std::size_t b = a;
    while (a > 0 && IsNameChar(static_cast<unsigned char>(t[a - 1]))) --a;
    while (b < t.size() && IsNameChar(static_cast<unsigned char>(t[b]))) ++b;
    if (b > a) return std::string(t.substr(a, b - a));
    return std::string(last);
}

// ---- Find ------------------------------------------------------------------

FindRun::FindRun(const EditorState& s, const Matcher& m, bool forward) : m_(m), forward_(forward)
{
    total_ = TotalBytes(s.lines());
    // With nothing to search, the first step() returns true at once and found() stays empty.
    if (s.lines().empty() || !m.ok()) {
        done_ = true;
        return;
    }
    caret_ = s.clampCaret(s.caret);
    if (forward) {
        from_ = OffsetIn(s, caret_);
    } else {
        // Going backward starts at the selection's beginning. After SelectMatch the caret is at
        // the match's end, and searching back from there would give the same match again.
        caret_ = s.clampCaret(s.selectionMode == SelectionMode::Column || !s.hasSelection() ? s.caret : s.selectionBegin());
        if (s.hasSelection()) caret_ = std::min(caret_, s.clampToText(s.selectionBegin()));
        from_ = OffsetIn(s, caret_);
    }
    line_ = caret_.line;
    offset_ = from_;
}

bool FindRun::step(const LineBuffer& lines, std::size_t budget)
{
    while (!done_) {
        ScanResult r;
        if (forward_) {
            // After the wrap the scan runs up to and including the caret's line, because the part
            // of that line before the caret has not been looked at yet.
            const LineNo last = wrapped_ ? caret_.line : lines.last();
            r = ScanForward(lines, m_, line_, offset_, last, budget);
        } else {
            const LineNo first = wrapped_ ? caret_.line : LineNo(1);
            r = ScanBackward(lines, m_, line_, offset_, first, budget);
        }
        bytes_ += r.bytes;
        // A pause falls between lines, so the next slice takes the resumed line from its start, or
        // from its end when going backward.
        if (r.kind == ScanResult::Paused) {
            line_ = r.resume;
            offset_ = forward_ ? 0 : std::string_view::npos;
            return false;
        }
        if (r.kind == ScanResult::Found) {
            // An empty match where the search starts: move on by one.
            if (r.match.length == 0 && r.line == caret_.line && r.match.offset == from_ && !wrapped_) {
                line_ = r.line;
                if (forward_) {
                    // Without this step a pattern such as ^ would match at the caret again and the
                    // caret would stay put. After a wrap the place is accepted, so a lone empty
                    // match is still found.
                    offset_ = r.match.offset + 1;
                } else if (r.match.offset == 0) {
                    if (r.line.v == 1) {
                        wrapped_ = true;
                        line_ = lines.last();
                        offset_ = std::string_view::npos;
                    } else {
                        line_ = r.line - 1;
                        offset_ = std::string_view::npos;
                    }
                } else {
                    offset_ = r.match.offset;
                }
                continue;
            }
            found_ = FoundMatch{r.line, r.match};
            done_ = true;
            return true;
        }
        // Both stretches are done without a match: found() is empty although wrapped() is true.
        if (wrapped_) {
            done_ = true;
            return true;
        }
        wrapped_ = true;
        line_ = forward_ ? LineNo(1) : lines.last();
        offset_ = forward_ ? 0 : std::string_view::npos;
        // The place has already moved to the other end, so the next slice carries on there.
        // Testing first also keeps the unsigned subtraction below from going under zero.
        if (budget <= r.bytes) return false;
        budget -= r.bytes;
    }
    return true;
}

// The caret's line can be counted twice after a wrap, so the ratio is capped at 1.
double FindRun::progress() const { return std::min(1.0, static_cast<double>(bytes_) / static_cast<double>(total_)); }

void SelectMatch(EditorState& s, const FoundMatch& f)
{
    AddGroupBreak(s);
    // A whole-line selection would take more than the match.
    if (s.selectionMode == SelectionMode::Line) s.selectionMode = SelectionMode::Normal;
    const Pos start(f.line, ColNo::fromOffset(static_cast<int>(f.match.offset)));
    const Pos end(f.line, ColNo::fromOffset(static_cast<int>(f.match.offset + f.match.length)));
    // Its start into view first, then its end, so that both show when they fit.
    s.caret = s.anchor = s.clampCaret(start);
    ScrollCaretIntoView(s);
    // Moving the caret alone leaves the anchor at the start: a match at offset 4 of length 3 is
    // selected from 4 to 7. The next forward search then begins at 7.
    s.caret = s.clampCaret(end);
    ScrollCaretIntoView(s);
}

FindOutcome FindNext(EditorState& s, const Matcher& m, bool forward)
{
    FindRun run(s, m, forward);
    while (!run.step(s.lines())) {
    }
    // Without a match the state is untouched, and the outcome reports no wrap even if the run made
    // one.
    if (!run.found()) return {};
    SelectMatch(s, *run.found());
    return {true, run.wrapped()};
}

// ---- Replace ---------------------------------------------------------------

bool ReplaceSelectedMatch(EditorState& s, const Matcher& m, std::string_view replacement)
{
    bool replaced = false;
    if (m.ok() && s.hasSelection() && s.selectionMode != SelectionMode::Line) {
        const Pos b = s.selectionBegin(), e = s.selectionEnd();
        if (b.line == e.line && b.line.v <= s.lines().count()) {
            const std::string_view t = s.lines().text(b.line);
            const auto from = static_cast<std::size_t>(b.col.offset());
            const auto to = static_cast<std::size_t>(e.col.offset());
            const auto found = m.next(t, from);
            // The match has to cover exactly the selection. With 4 to 7 selected, a match at 4 of
            // length 2 is refused, even though it begins at the right place.
            if (found && found->offset == from && found->offset + found->length == to) {
                // Expanded before the edit, because t is a view into the line that the edit
                // changes.
                const std::string text = BreaksAsLf(m.expand(t, *found, replacement));
                if (s.selectionMode == SelectionMode::Column) s.selectionMode = SelectionMode::Normal;
                UndoGroup group(s);
                if (text.empty()) edits::DeleteSelection(s);
                else scrivelle::ReplaceSelection(s, text);
                replaced = true;
            }
        }
    }
    return replaced;
}

bool ReplaceCurrent(EditorState& s, const Matcher& m, std::string_view replacement)
{
    // When the selection is no match, this just moves on to the next one, which a second call can
    // then replace. The result tells about the replacement, not about the search after it.
    const bool replaced = ReplaceSelectedMatch(s, m, replacement);
    FindNext(s, m, true);
    return replaced;
}

ReplaceAllRun::ReplaceAllRun(const EditorState& s, const Matcher& m, std::string replacement)
    : m_(m), replacement_(std::move(replacement))
{
    total_ = TotalBytes(s.lines());
    if (s.lines().empty() || !m.ok()) {
        done_ = true;
        return;
    }
    mode_ = s.selectionMode;
    begin_ = s.selectionBegin();
    end_ = s.selectionEnd();
    // A selection within one line does not limit the run; that is also what a preceding Find
    // leaves behind.
    whole_ = !s.hasSelection() || begin_.line == end_.line;
    if (whole_) {
        begin_ = Pos(1, 1);
        end_ = Pos(s.lines().count(), s.lineLength(s.lines().last()) + 1);
    }
    end_.line = std::min(end_.line, s.lines().last());
    line_ = begin_.line;
    from_ = low(s.lines(), line_);
}

std::size_t ReplaceAllRun::low(const LineBuffer&, LineNo n) const
{
    if (whole_ || mode_ == SelectionMode::Line) return 0;
    if (mode_ == SelectionMode::Column || n == begin_.line) return static_cast<std::size_t>(begin_.col.offset());
    return 0;
}

std::size_t ReplaceAllRun::high(const LineBuffer& lines, LineNo n) const
{
    const std::size_t length = lines.text(n).size();
    if (whole_ || mode_ == SelectionMode::Line) return length;
    if (mode_ == SelectionMode::Column || n == end_.line) return std::min(length, static_cast<std::size_t>(end_.col.offset()));
    return length;
}

bool ReplaceAllRun::step(const LineBuffer& lines, std::size_t budget)
{
    std::size_t spent = 0;
    while (!done_) {
        // Checked before each scan, so that the budget passed on is above zero.
        if (spent >= budget) return false;
        if (line_ > end_.line) {
            done_ = true;
            break;
        }
        const ScanResult r = ScanForward(lines, m_, line_, from_, end_.line, budget - spent);
        spent += r.bytes;
        bytes_ += r.bytes;
        if (r.kind == ScanResult::None) {
            done_ = true;
            break;
        }
        if (r.kind == ScanResult::Paused) {
            line_ = r.resume;
            from_ = low(lines, line_);
            continue;
        }
        const std::string_view t = lines.text(r.line);
        const std::size_t lo = low(lines, r.line), hi = high(lines, r.line);
        const Match f = r.match;
        line_ = r.line;
        // A scan that moves on to a later line can report a match left of the column range, so the
        // same line is searched again from its left edge.
        if (f.offset < lo) {
            from_ = lo;
            if (lo == 0) from_ = f.offset + 1; // cannot be: a guard against looping
            continue;
        }
        // A match that crosses the right edge may hide a shorter one further on: with hi 6, a
        // match from 4 to 7 is dropped and the search goes on from 5. One starting at or past the
        // edge ends the line. An empty match exactly at hi is kept.
        if (f.offset > hi || f.offset + f.length > hi) {
            if (f.offset >= hi) {
                line_ = r.line + 1;
                from_ = line_ <= end_.line ? low(lines, line_) : 0;
            } else {
                from_ = f.offset + 1;
            }
            continue;
        }
        // Offsets and matched bytes are those of the unedited text, since nothing is changed while
        // the run collects.
        run_->add(r.line.v, static_cast<int>(f.offset), t.substr(f.offset, f.length),
                  BreaksAsLf(m_.expand(t, f, replacement_)));
        // An empty match still advances by one. The pattern x* on "ab" matches at 0, 1 and 2; then
        // from_ is 3, past the end, and the next line begins.
        from_ = f.offset + std::max<std::size_t>(f.length, 1);
        if (from_ > t.size()) {
            line_ = r.line + 1;
            from_ = line_ <= end_.line ? low(lines, line_) : 0;
        }
    }
    return true;
}

double ReplaceAllRun::progress() const { return std::min(1.0, static_cast<double>(bytes_) / static_cast<double>(total_)); }

std::size_t ReplaceAll(EditorState& s, const Matcher& m, std::string_view replacement)
{
    ReplaceAllRun run(s, m, std::string(replacement));
    while (!run.step(s.lines())) {
    }
    const std::size_t n = run.count();
    ApplyReplaceAll(s, run.run());
    return n;
}

void ApplyReplaceAll(EditorState& s, std::shared_ptr<const ReplaceRunData> run)
{
    // An empty run leaves no undo marker and does not move the caret.
    if (!run || run->changes.empty()) return;
    AddGroupBreak(s);
    ReplaceRun(s, std::move(run));
    ScrollCaretIntoView(s);
}

// ---- Go to line ------------------------------------------------------------

void GoToLine(EditorState& s, long long n)
{
    const long long last = std::max(1, s.lines().count());
    // Clamped while still a long long, so that a huge number cannot wrap when it is narrowed to
    // int. The lower bound of 1 on last keeps the range valid for an empty buffer.
    const int line = static_cast<int>(std::clamp<long long>(n, 1, last));
    AddGroupBreak(s);
    SetCaret(s, Pos(line, 1));
    ScrollCaretIntoView(s);
}

} // namespace scrivelle::search
