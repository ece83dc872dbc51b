#include "search/scan.h"

#include <algorithm>
#include <string_view>

namespace scrivelle::search {

namespace {

constexpr int kBatch = 256;
// Plain text: the deadline is looked at every this many lines or candidates
// (a look at the clock costs about as much as searching a short line).
constexpr int kPlainStepsBetweenLooks = 64;

// Walks the lines of a run (a piece of the file block whose lines are parted
// by single line breaks) forward, to find the line of a byte.
class RunCursor {
public:
    RunCursor(std::string_view piece, LineNo first) : piece_(piece), start_(piece.data()), line_(first) {}
    // Moves to the line that holds byte p, or that p ends (p on its line
    // break); p lies within the piece.
    void moveTo(const char* p)
    {
        const char* end = piece_.data() + piece_.size();
        for (const char* c = start_; c < p; ++c) {
            if (*c != '\r' && *c != '\n') continue;
            if (*c == '\r' && c + 1 < end && c[1] == '\n') ++c;
            start_ = c + 1;
            line_ = line_ + 1;
        }
    }
    LineNo line() const { return line_; }
    const char* start() const { return start_; }
    std::string_view text() const
    {
        const char* end = piece_.data() + piece_.size();
        const char* c = start_;
        while (c < end && *c != '\r' && *c != '\n') ++c;
        return std::string_view(start_, static_cast<std::size_t>(c - start_));
    }

private:
    std::string_view piece_;
    const char* start_;
    LineNo line_;
};

// Whether to look at the clock now: every time for a regular expression
// (a line may cost much), every few steps for plain text.
class Looks {
public:
    explicit Looks(const Matcher& m) : every_(m.plain() ? kPlainStepsBetweenLooks : 1) {}
    bool due()
    {
        if (++steps_ < every_) return false;
        steps_ = 0;
        return true;
    }

private:
    int every_;
    int steps_ = 0;
};

} // namespace

ScanResult ScanForward(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t from, LineNo last,
                       std::size_t budget, const Deadline& deadline)
{
    ScanResult r;
    last = std::min(last, lines.last());
    if (!m.ok() || line > last) return r;
    const auto found = [&](LineNo at, Match match) {
        r.kind = ScanResult::Found;
        r.line = at;
        r.match = match;
        return r;
    };
    const auto costly = [&](LineNo at) {
        r.kind = ScanResult::TooCostly;
        r.line = at;
        return r;
    };
    const auto paused = [&](LineNo at, std::size_t offset) {
        r.kind = ScanResult::Paused;
        r.resume = at;
        r.resumeOffset = offset;
        return r;
    };
    // One line searched whole (from `start` on): the scan ends with it
    // unless it holds nothing.
    const auto searchLine = [&](LineNo at, std::string_view t, std::size_t start) -> std::optional<ScanResult> {
        const LineSearch s = m.search(t, start, deadline);
        switch (s.kind) {
        case LineSearch::Found: return found(at, s.match);
        case LineSearch::TooCostly: return costly(at);
        case LineSearch::Paused: r.bytes += s.resume - start; return paused(at, s.resume);
        case LineSearch::None: break;
        }
        return std::nullopt;
    };
    Looks looks(m);
    if (from > 0) {
        const std::string_view t = lines.text(line);
        if (from <= t.size())
            if (const auto done = searchLine(line, t, from)) return *done;
        r.bytes += t.size() + 1;
        line = line + 1;
    }
    // (Views of the matcher's own: a scan runs once for every match of a
    // Replace All, so nothing is copied for it.)
    const std::string_view required = m.plain() ? m.text() : m.requiredBytes();
    // Plain text, a byte that every match holds, or the pattern itself where
    // it behaves alike on joined lines, is searched for over whole runs of
    // lines; a needle with a line break in it cannot lie within a line.
    const bool blockRegex = !m.plain() && m.searchesRuns();
    const bool runs = blockRegex || (!required.empty() && required.find_first_of("\r\n") == std::string_view::npos);
    const std::string_view needle = m.plain() ? required : required.substr(0, 1);
    const bool fold = m.plain() ? !m.options().matchCase : required.size() == 2;
    // Runs start short and grow while nothing is found, so that a search
    // that stops at a near match does not first walk a long run's lines.
    int runCap = 32;
    bool worked = r.bytes > 0;
    while (line <= last) {
        if (r.bytes >= budget) return paused(line, 0);
        if (worked && looks.due() && deadline.passed()) return paused(line, 0);
        worked = true;
        int count = 0;
        const std::string_view piece = runs ? lines.fileRun(line, std::min(runCap, last.v - line.v + 1), count)
                                            : std::string_view();
        runCap = std::min(runCap * 2, kRunLines);
        if (count < 2) {
            const std::string_view t = lines.text(line);
            if (const auto done = searchLine(line, t, 0)) return *done;
            r.bytes += t.size() + 1;
            line = line + 1;
            continue;
        }
        RunCursor cursor(piece, line);
        // Where the cursor's line starts in the piece, for a pause within it.
        // (A byte between the CR and the LF of a break belongs to the next line's start.)
        const auto offsetIn = [&](std::size_t at) {
            const auto lineStart = static_cast<std::size_t>(cursor.start() - piece.data());
            return at > lineStart ? at - lineStart : 0;
        };
        bool unknown = false; // the joined search gave up: line by line from there
        Looks candidates(m);
        for (std::size_t pos = 0; pos <= piece.size();) {
            std::size_t at = std::string_view::npos;
            if (unknown) {
                at = pos;
            } else if (blockRegex) {
                const Matcher::RunSearch f = m.findInRun(piece, pos, deadline);
                if (f.kind == Matcher::RunSearch::Paused) {
                    cursor.moveTo(piece.data() + std::min(f.at, piece.size()));
                    r.bytes += f.at;
                    return paused(cursor.line(), offsetIn(f.at));
                }
                if (f.kind == Matcher::RunSearch::Unknown) {
                    unknown = true;
                    at = f.at;
                } else if (f.kind == Matcher::RunSearch::Found) {
                    at = f.at;
                }
            } else {
                at = FindBytes(piece, needle, fold, pos);
            }
            if (at == std::string_view::npos) break;
            cursor.moveTo(piece.data() + std::min(at, piece.size()));
            const std::string_view t = cursor.text();
            const std::size_t lineEnd = static_cast<std::size_t>(t.data() + t.size() - piece.data());
            if (m.plain()) {
                const Match f{static_cast<std::size_t>(piece.data() + at - t.data()), needle.size()};
                if (!m.options().wholeWord || Matcher::WholeWordAt(t, f)) return found(cursor.line(), f);
                pos = at + 1;
                if (candidates.due() && deadline.passed()) {
                    r.bytes += pos;
                    cursor.moveTo(piece.data() + std::min(pos, piece.size()));
                    return paused(cursor.line(), offsetIn(pos));
                }
                continue;
            }
            const LineSearch s = m.search(t, 0, deadline);
            if (s.kind == LineSearch::Found) return found(cursor.line(), s.match);
            if (s.kind == LineSearch::TooCostly) return costly(cursor.line());
            if (s.kind == LineSearch::Paused) {
                r.bytes += static_cast<std::size_t>(t.data() - piece.data()) + s.resume;
                return paused(cursor.line(), s.resume);
            }
            pos = lineEnd + 1;
            if (pos <= piece.size() && deadline.passed()) {
                // On at the start of the next line (past both bytes of CR LF).
                cursor.moveTo(piece.data() + pos);
                r.bytes += static_cast<std::size_t>(cursor.start() - piece.data());
                return paused(cursor.line(), 0);
            }
        }
        r.bytes += piece.size() + 1;
        line = line + count;
    }
    return r;
}

ScanResult ScanBackward(const LineBuffer& lines, const Matcher& m, const BackwardStart& start, LineNo first,
                        std::size_t budget, const Deadline& deadline)
{
    ScanResult r;
    if (!m.ok() || lines.empty()) return r;
    LineNo line = start.line;
    std::size_t before = start.before;
    std::size_t from = start.from;
    std::optional<Match> best = start.best;
    if (line > lines.last()) {
        line = lines.last();
        before = std::string_view::npos;
        from = 0;
        best.reset();
    }
    first = std::max(first, LineNo(1));
    // Paused on line `at`, to go on there from `resumeFrom` with the best
    // match found before so far.
    const auto paused = [&](LineNo at, std::size_t resumeFrom) {
        r.kind = ScanResult::Paused;
        r.resume = at;
        r.resumeOffset = before;
        r.resumeFrom = resumeFrom;
        r.resumeBest = best;
        return r;
    };
    Looks looks(m);
    bool worked = false;
    std::string_view v[kBatch];
    while (line >= first) {
        if (r.bytes >= budget) return paused(line, from);
        const int count = std::min(kBatch, line.v - first.v + 1);
        const LineNo low = line - (count - 1);
        const int got = lines.views(low, v, count);
        for (int k = got - 1; k >= 0; --k) {
            const LineNo at = low + k;
            if (worked && looks.due() && deadline.passed()) return paused(at, from);
            worked = true;
            const std::string_view t = v[k];
            const std::size_t limit = std::min(before, t.size() + 1);
            // The last match before `limit`: every match from the line's
            // start on, each one place after the last.
            while (from < limit && from <= t.size()) {
                const LineSearch s = m.search(t, from, deadline);
                if (s.kind == LineSearch::TooCostly) {
                    r.kind = ScanResult::TooCostly;
                    r.line = at;
                    return r;
                }
                if (s.kind == LineSearch::None) break;
                if (s.kind == LineSearch::Paused) {
                    if (s.resume >= limit) break;
                    return paused(at, s.resume);
                }
                if (s.match.offset >= limit) break;
                best = s.match;
                from = s.match.offset + 1;
                if (from < limit && deadline.passed()) return paused(at, from);
            }
            if (best) {
                r.kind = ScanResult::Found;
                r.line = at;
                r.match = *best;
                return r;
            }
            r.bytes += t.size() + 1;
            before = std::string_view::npos;
            from = 0;
        }
        line = low - 1;
    }
    return r;
}

} // namespace scrivelle::search
