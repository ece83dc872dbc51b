// The scan of Find over the line buffer: it reads the lines' bytes where
// they lie (runs of lines that sit one after the other in the loaded file's
// block are searched as one piece), never a copy of the text. A scan does a
// bounded amount of work per call, so that the window can run a long search
// in slices and stay responsive: it pauses once it has looked at `budget`
// bytes or its deadline has passed (looked at between lines, and between
// pieces of a long line), and tells where to go on. A line on which the
// pattern backtracks past its bound ends the scan: the line is too costly.
#pragma once

#include "core/coords.h"
#include "core/line_buffer.h"
#include "search/deadline.h"
#include "search/matcher.h"

#include <cstddef>
#include <optional>

namespace scrivelle::search {

// The most lines of the file block searched as one piece.
inline constexpr int kRunLines = 8192;

struct ScanResult {
    enum Kind { Found, None, Paused, TooCostly } kind = None;
    // Found: where; TooCostly: the line.
    LineNo line{1};
    Match match;
    // Paused: where to go on: line `resume`, from offset `resumeOffset` on
    // (forward), or before offset `resumeOffset` (backward, npos for the
    // whole line).
    LineNo resume{1};
    std::size_t resumeOffset = 0;
    // Paused within a line, backward: how far into the line the search had
    // come and the last match before `resumeOffset` that it had found.
    std::size_t resumeFrom = 0;
    std::optional<Match> resumeBest;
    // The bytes looked at, line breaks counting one each.
    std::size_t bytes = 0;
};

// The first match that begins at or after offset `from` of line `line`, on
// that line or a later one up to line `last`. Pauses once about `budget`
// bytes have been looked at or the deadline has passed.
ScanResult ScanForward(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t from, LineNo last,
                       std::size_t budget, const Deadline& deadline = {});

// Where a backward scan starts: the last match that begins before offset
// `before` of line `line` (every match of it for npos) is wanted; when a
// pause came within that line, the search of it goes on from `from` with the
// best match found so far.
struct BackwardStart {
    LineNo line{1};
    std::size_t before = std::string_view::npos;
    std::size_t from = 0;
    std::optional<Match> best;
};
// The last match that begins before the start's offset, on its line or an
// earlier one down to line `first`. Pauses as ScanForward does.
ScanResult ScanBackward(const LineBuffer& lines, const Matcher& m, const BackwardStart& start, LineNo first,
                        std::size_t budget, const Deadline& deadline = {});
inline ScanResult ScanBackward(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t before, LineNo first,
                               std::size_t budget, const Deadline& deadline = {})
{
    return ScanBackward(lines, m, BackwardStart{line, before, 0, std::nullopt}, first, budget, deadline);
}

} // namespace scrivelle::search
