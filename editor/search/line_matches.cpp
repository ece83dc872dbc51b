/*
 * Gathers the matches of one line that begin before a given offset, searching again after each
 * one, and tells apart a line cut short by time from one too costly to search.
 */
#include "search/line_matches.h"

#include <algorithm>

namespace scrivelle::search {

LineMatches MatchesInLine(const Matcher& m, const LineBuffer& lines, LineNo n, const SearchRange& range,
                          std::size_t upTo, const Deadline& deadline)
{
    LineMatches out;
    if (!m.ok() || n.v < 1 || n.v > lines.count() || n < range.firstLine() || n > range.lastLine(lines)) return out;
    const std::string_view t = lines.text(n);
    // The extra 1 admits an empty match at the line's end: on a 5-character line, offset 5 lies
    // below 6.
    const std::size_t end = std::min(upTo, t.size() + 1);
    for (std::size_t from = range.low(n); from < end && from <= t.size();) {
        const LineSearch s = m.search(t, from, deadline);
        if (s.kind == LineSearch::None) break;
        if (s.kind == LineSearch::TooCostly) {
            out.costly = true;
            break;
        }
        if (s.kind == LineSearch::Paused) {
            // A pause at or beyond the end offset still counts as complete, since the part asked
            // for has been searched.
            if (s.resume < end) out.complete = false;
            break;
        }
        if (s.match.offset >= end) break;
        if (range.holds(lines, n, s.match)) {
            out.matches.push_back(s.match);
            from = s.match.offset + std::max<std::size_t>(s.match.length, 1);
        } else {
            from = s.match.offset + 1;
        }
    }
    return out;
}

} // namespace scrivelle::search
