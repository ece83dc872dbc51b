/*
 * Carries out searching and replacing on the editor state by first scanning the line buffer in
 * slices, then changing the caret or the text. A FindRun keeps its place between slices and makes
 * at most two passes, one from the caret to the range's edge and one from the opposite edge back
 * to the caret's line. Replace All gathers its replacements without touching the text and applies
 * them together at the end. Both kinds of run hold the Matcher by reference, so it must outlive
 * them, and the lines must stay unchanged until step returns true.
 */
#include "search/find_commands.h"

#include "core/caret_view.h"
#include "core/commands.h"
#include "core/edits.h"

#include <algorithm>

namespace scrivelle::search {

namespace {

// The result is at least 1, even for an empty script or a reversed range, because progress()
// divides by it.
std::size_t RangeBytes(const LineBuffer& lines, const SearchRange& range)
{
    if (lines.empty()) return 1;
    const LineNo first = range.firstLine(), last = range.lastLine(lines);
    if (last < first) return 1;
    return static_cast<std::size_t>(std::max<std::int64_t>(1, lines.charsBefore(last + 1) - lines.charsBefore(first)));
}

std::size_t OffsetIn(const EditorState& s, Pos p)
{
    // A caret beyond the text is cut to one past the line's length: on a 5-character line, offset
    // 9 becomes 6, which still differs from 5, the line's end.
    return static_cast<std::size_t>(std::min(p.col.offset(), s.lineLength(p.line) + 1));
}

// A new text's line breaks as LF, the only break a replacement run holds.
std::string BreaksAsLf(std::string t)
{
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        // CR LF and a lone CR both become one LF, so "a\r\nb\rc" turns into "a\nb\nc"; skipping
        // the LF after a CR keeps the pair from giving two breaks.
        if (t[i] == '\r') {
            out += '\n';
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
            const auto from = std::min<std::size_t>(b.col.offset(), t.size());
            const auto to = std::min<std::size_t>(e.col.offset(), t.size());
            if (to > from) return std::string(t.substr(from, to - from));
        }
    }
    // The name grows both ways from the caret, so touching either end of it is enough: in "x =
    // foo(1)" with the caret at offset 7, a moves back to 4 and b stays at 7, which gives "foo".
    const Pos c = s.clampToText(s.caret);
    const std::string_view t = s.lines().text(c.line);
    std::size_t a = static_cast<std::size_t>(c.col.offset());
    std::size_t b = a;
    while (a > 0 && IsNameChar(static_cast<unsigned char>(t[a - 1]))) --a;
    while (b < t.size() && IsNameChar(static_cast<unsigned char>(t[b]))) ++b;
    if (b > a) return std::string(t.substr(a, b - a));
    return std::string(last);
}

// ---- Find ------------------------------------------------------------------

namespace {

// Where Find Next starts: the caret; Find Previous: the selection's start.
Pos SearchStart(const EditorState& s, bool forward)
{
    if (forward) return s.clampCaret(s.caret);
    // Going back from the selection's start rather than the caret matters after SelectMatch, which
    // leaves the caret at the match's end: from there the same match would lie behind the caret
    // and be found again.
    Pos p = s.clampCaret(s.selectionMode == SelectionMode::Column || !s.hasSelection() ? s.caret : s.selectionBegin());
    if (s.hasSelection()) p = std::min(p, s.clampToText(s.selectionBegin()));
    return p;
}

} // namespace

FindRun::FindRun(const EditorState& s, const Matcher& m, bool forward, SearchRange range)
    : FindRun(s, m, forward, range, s.lines().empty() ? Pos(LineNo(1), ColNo(1)) : SearchStart(s, forward))
{
}

FindRun::FindRun(const EditorState& s, const Matcher& m, bool forward, SearchRange range, Pos start)
    : m_(m), forward_(forward), range_(range)
{
    const LineBuffer& lines = s.lines();
    total_ = RangeBytes(lines, range_);
    // With nothing to search, the run is finished before its first step, which then returns true
    // with no match; the start position is left unset.
    if (lines.empty() || !m.ok() || rangeLast(lines) < rangeFirst()) {
        done_ = true;
        return;
    }
    caret_ = s.clampCaret(start);
    if (!range_.whole) {
        const LineNo last = rangeLast(lines);
        const Pos begin(rangeFirst(), ColNo::fromOffset(static_cast<int>(range_.low(rangeFirst()))));
        const Pos end(last, ColNo::fromOffset(static_cast<int>(range_.high(lines, last))));
        if (caret_ < begin || caret_ > end) caret_ = forward ? begin : end;
    }
    from_ = OffsetIn(s, caret_);
    at_ = BackwardStart{caret_.line, from_, 0, std::nullopt};
}

// One loop serves both directions and both passes: it scans, then either stores where to go on or
// sets done_. A false return is a pause with at_ ready for the next call, while true means
// finished, with or without a match.
bool FindRun::step(const LineBuffer& lines, const Deadline& deadline, std::size_t budget)
{
    while (!done_) {
        ScanResult r;
        if (forward_) {
            const LineNo last = wrapped_ ? caret_.line : rangeLast(lines);
            r = ScanForward(lines, m_, at_.line, at_.before, last, budget, deadline);
        } else {
            const LineNo first = wrapped_ ? caret_.line : rangeFirst();
            r = ScanBackward(lines, m_, at_, first, budget, deadline);
        }
        bytes_ += r.bytes;
        if (r.kind == ScanResult::Paused) {
            // All the resume values are stored, so the next call picks up at that very place, even
            // within a line. A forward scan reads back just the line and the offset.
            at_ = BackwardStart{r.resume, r.resumeOffset, r.resumeFrom, r.resumeBest};
            return false;
        }
        if (r.kind == ScanResult::TooCostly) {
            costly_ = r.line;
            done_ = true;
            return true;
        }
        if (r.kind == ScanResult::Found) {
            // An empty match where the search starts: move on by one.
            if (r.match.length == 0 && r.line == caret_.line && r.match.offset == from_ && !wrapped_) {
                if (forward_) {
                    // An empty match at the starting place would hold the search there for good,
                    // so the scan goes on from the next offset. Once wrapped, the same match is
                    // accepted, so it can still be found when it is the sole one.
                    at_ = BackwardStart{r.line, r.match.offset + 1, 0, std::nullopt};
                } else if (r.match.offset == 0) {
                    if (r.line == rangeFirst()) {
                        // Nothing in the range lies before this place, so the wrap is made here;
                        // npos as the offset means from the end of the line.
                        wrapped_ = true;
                        at_ = BackwardStart{rangeLast(lines), std::string_view::npos, 0, std::nullopt};
                    } else {
                        at_ = BackwardStart{r.line - 1, std::string_view::npos, 0, std::nullopt};
                    }
                } else {
                    at_ = BackwardStart{r.line, r.match.offset, 0, std::nullopt};
                }
                continue;
            }
            // A match outside the range: on past it.
            if (!range_.holds(lines, r.line, r.match)) {
                if (forward_) {
                    // The scan moves by one and not by the match's length, because a match that
                    // starts inside the refused one may still fit the range.
                    at_ = BackwardStart{r.line, r.match.offset + 1, 0, std::nullopt};
                } else if (r.match.offset > 0) {
                    at_ = BackwardStart{r.line, r.match.offset, 0, std::nullopt};
                } else {
                    at_ = BackwardStart{r.line - 1, std::string_view::npos, 0, std::nullopt};
                }
                continue;
            }
            found_ = FoundMatch{r.line, r.match};
            done_ = true;
            return true;
        }
        // The scan reached its last line without a match. After the first pass that starts the
        // wrapped one; after the wrapped pass the search has failed and found_ stays empty.
        if (wrapped_) {
            done_ = true;
            return true;
        }
        wrapped_ = true;
        at_ = forward_ ? BackwardStart{rangeFirst(), range_.low(rangeFirst()), 0, std::nullopt}
                       : BackwardStart{rangeLast(lines), std::string_view::npos, 0, std::nullopt};
        // What is left of the budget carries over to the wrapped pass. Returning when it is used
        // up also keeps the unsigned subtraction below from going under zero.
        if (budget <= r.bytes || deadline.passed()) return false;
        budget -= r.bytes;
    }
    return true;
}

// The cap is needed because the wrapped pass reads the caret's line a second time, so bytes_ can
// exceed total_.
double FindRun::progress() const { return std::min(1.0, static_cast<double>(bytes_) / static_cast<double>(total_)); }

void SelectMatch(EditorState& s, const FoundMatch& f)
{
    edits::AddGroupBreak(s);
    // This must be read before the caret moves, as the scrolling below can bring the line into
    // view and hide that it was out of sight.
    const bool wasInView = LineInView(s, f.line);
    // A whole-line selection would take more than the match.
    if (s.selectionMode == SelectionMode::Line) s.selectionMode = SelectionMode::Normal;
    const Pos start(f.line, ColNo::fromOffset(static_cast<int>(f.match.offset)));
    const Pos end(f.line, ColNo::fromOffset(static_cast<int>(f.match.offset + f.match.length)));
    // Its start into view first, then its end, so that both show when they fit.
    s.caret = s.anchor = s.clampCaret(start);
    ScrollCaretIntoView(s);
    // The anchor stays at the start while the caret goes to the end, which makes the match the
    // selection. For an empty match both are the same place, so the caret stands alone, the form
    // CurrentMatch expects.
    s.caret = s.clampCaret(end);
    ScrollCaretIntoView(s);
    ShowWithContext(s, f.line, wasInView);
}

FindOutcome FindNext(EditorState& s, const Matcher& m, bool forward, SearchRange range)
{
    FindRun run(s, m, forward, range);
    // The default deadline never passes, so a false return here just means that a slice's budget
    // ran out.
    while (!run.step(s.lines())) {
    }
    // A search ended by a costly line also comes out here as not found, and the caret and
    // selection stay as they were.
    if (!run.found()) return {};
    SelectMatch(s, *run.found());
    return {true, run.wrapped()};
}

// ---- Replace ---------------------------------------------------------------

std::optional<FoundMatch> CurrentMatch(const EditorState& s, const Matcher& m, SearchRange range)
{
    if (!m.ok() || s.lines().empty()) return std::nullopt;
    const LineBuffer& lines = s.lines();
    if (s.hasSelection()) {
        if (s.selectionMode == SelectionMode::Line) return std::nullopt;
        const Pos b = s.selectionBegin(), e = s.selectionEnd();
        if (b.line != e.line || b.line.v > lines.count()) return std::nullopt;
        const std::string_view t = lines.text(b.line);
        const auto from = static_cast<std::size_t>(b.col.offset());
        const auto to = static_cast<std::size_t>(e.col.offset());
        const auto found = m.next(t, from);
        // The matcher is asked from the selection's start, and its match must cover the selection
        // exactly. On "foo" the regular expression fo+ matches offsets 0 to 3, so a selection of 0
        // to 2 is not a current match.
        if (!found || found->offset != from || found->offset + found->length != to) return std::nullopt;
        if (!range.holds(lines, b.line, *found)) return std::nullopt;
        return FoundMatch{b.line, *found};
    }
    const Pos c = s.caret;
    if (c.line.v < 1 || c.line.v > lines.count()) return std::nullopt;
    const std::string_view t = lines.text(c.line);
    const auto at = static_cast<std::size_t>(c.col.offset());
    if (at > t.size()) return std::nullopt;
    const auto found = m.next(t, at);
    if (!found || found->offset != at || found->length != 0) return std::nullopt;
    if (!range.holds(lines, c.line, *found)) return std::nullopt;
    return FoundMatch{c.line, *found};
}

bool ReplaceSelectedMatch(EditorState& s, const Matcher& m, std::string_view replacement, SearchRange* range)
{
    const auto current = CurrentMatch(s, m, range ? *range : SearchRange::Whole());
    if (!current) return false;
    const std::string_view t = s.lines().text(current->line);
    // The new text is worked out before any edit, while t still views the line as it was matched.
    const std::string text = BreaksAsLf(m.expand(t, current->match, replacement));
    // The caller's range is adjusted from the old match's place and length together with the new
    // text, so that a following search can go on with it.
    if (range) *range = AfterReplacement(*range, current->line, current->match.offset, current->match.length, text);
    if (s.selectionMode == SelectionMode::Column) s.selectionMode = SelectionMode::Normal;
    UndoGroup group(s);
    // An empty match with an empty replacement changes no text, yet the call still returns true.
    if (current->match.length == 0) {
        // The empty match: the text goes in at the caret.
        if (!text.empty()) scrivelle::ReplaceSelection(s, text);
    } else if (text.empty()) {
        edits::DeleteSelection(s);
    } else {
        scrivelle::ReplaceSelection(s, text);
    }
    return true;
}

bool ReplaceCurrent(EditorState& s, const Matcher& m, std::string_view replacement)
{
    const bool replaced = ReplaceSelectedMatch(s, m, replacement);
    // The search goes on whether or not anything was replaced, so with no current match this just
    // finds the next one. The return value tells about the replacement, not about the search.
    FindNext(s, m, true);
    return replaced;
}

ReplaceAllRun::ReplaceAllRun(const EditorState& s, const Matcher& m, std::string replacement, SearchRange range)
    : m_(m), replacement_(std::move(replacement)), walk_(s.lines(), m, range)
{
    // A replacement that doesn't depend on the match is expanded once, against an empty match,
    // which spares the expansion and the break conversion for every later match.
    if (m.ok() && m.fixedReplacement(replacement_)) fixed_ = BreaksAsLf(m.expand(std::string_view(), Match{}, replacement_));
}

bool ReplaceAllRun::step(const LineBuffer& lines, const Deadline& deadline, std::size_t budget)
{
    // Matches are recorded at their offsets in the unchanged text: replacing "a" by "bb" in "aa"
    // records offsets 0 and 1, not 0 and 2. Dropping the run midway therefore leaves the script
    // untouched.
    return walk_.step(lines, deadline, budget, [&](LineNo n, Match f, std::string_view t) {
        const std::string_view old = t.substr(f.offset, f.length);
        const ColNo col = ColNo::fromOffset(static_cast<int>(f.offset));
        if (fixed_) run_->add(n, col, old, *fixed_);
        else run_->add(n, col, old, BreaksAsLf(m_.expand(t, f, replacement_)));
        return true;
    });
}

std::size_t ReplaceAll(EditorState& s, const Matcher& m, std::string_view replacement, SearchRange range)
{
    ReplaceAllRun run(s, m, std::string(replacement), range);
    while (!run.step(s.lines())) {
    }
    const std::size_t n = run.count();
    // When a costly line ended the walk early, the replacements found before it are still applied
    // and counted.
    ApplyReplaceAll(s, run.run());
    return n;
}

std::size_t ReplaceAll(EditorState& s, const Matcher& m, std::string_view replacement)
{
    return ReplaceAll(s, m, replacement, SearchRange::Default(s));
}

void ApplyReplaceAll(EditorState& s, std::shared_ptr<const ReplaceRunData> run)
{
    // With nothing to replace, this returns before the group break, so undo grouping, caret and
    // scrolling stay untouched.
    if (!run || run->empty()) return;
    edits::AddGroupBreak(s);
    ReplaceRun(s, std::move(run));
    ScrollCaretIntoView(s);
}

} // namespace scrivelle::search
