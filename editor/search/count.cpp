/*
 * Counts in resumable slices along one of two routes fixed at construction: plain text over the
 * whole script is searched in runs of lines, and everything else goes through the match walk. Both
 * routes add to the same counter and end the count as soon as it reads 10,001. The caller repeats
 * step over the same lines until it returns true, and the Matcher must outlive the run because it
 * is held by reference.
 */
#include "search/count.h"

#include "search/scan.h"

#include <algorithm>

namespace scrivelle::search {

CountRun::CountRun(const LineBuffer& lines, const Matcher& m, SearchRange range)
    : m_(m), plainWhole_(range.whole && m.plain()), walk_(lines, m, range)
{
    done_ = lines.empty() || !m.ok();
}

bool CountRun::step(const LineBuffer& lines, const Deadline& deadline, std::size_t budget)
{
    if (done_) return true;
    if (plainWhole_) return stepPlain(lines, deadline, budget);
    done_ = walk_.step(lines, deadline, budget, [&](LineNo, Match, std::string_view) { return ++count_ <= kCountLimit; });
    return done_;
}

bool CountRun::stepPlain(const LineBuffer& lines, const Deadline& deadline, std::size_t budget)
{
    const std::string& needle = m_.text();
    const bool fold = !m_.options().matchCase;
    const bool whole = m_.options().wholeWord;
    std::size_t spent = 0;
    // Every match of `t` (a line, or a run of lines whose breaks no match
    // can hold or mistake for a name character); false once past the limit.
    const auto countIn = [&](std::string_view t) {
        for (std::size_t at = FindBytes(t, needle, fold, 0); at != std::string_view::npos;
             at = FindBytes(t, needle, fold, at)) {
            if (!whole || Matcher::WholeWordAt(t, Match{at, needle.size()})) {
                if (++count_ > kCountLimit) return false;
                at += needle.size();
            } else {
                // A rejected candidate moves on by one byte, since the next hit may overlap it; an
                // accepted one is skipped whole, so counted matches never overlap.
                at += 1;
            }
        }
        return true;
    };
    const bool breakFree = needle.find_first_of("\r\n") == std::string::npos;
    while (line_ <= lines.last()) {
        // The spent > 0 test lets one piece through even under a deadline that has already passed,
        // so repeated calls still reach the end.
        if (spent >= budget || (spent > 0 && deadline.passed())) return false;
        int count = 0;
        const std::string_view piece =
            breakFree ? lines.fileRun(line_, std::min(kRunLines, lines.last().v - line_.v + 1), count) : std::string_view();
        if (count < 1) {
            const std::string_view t = lines.text(line_);
            count = 1;
            spent += t.size() + 1;
            if (breakFree && !countIn(t)) break;
        } else {
            spent += piece.size() + 1;
            if (!countIn(piece)) break;
        }
        line_ = line_ + count;
    }
    done_ = true;
    return true;
}

} // namespace scrivelle::search
