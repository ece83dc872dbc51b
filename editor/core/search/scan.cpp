#include "search/scan.h"

#include <algorithm>
#include <string_view>

namespace scrivelle::search {

namespace {

constexpr int kBatch = 256;

} // namespace

namespace {

// Walks the lines of a run (a piece of the file block whose lines are parted
// by single line breaks) forward, to find the line of a byte.
class RunCursor {
public:
    RunCursor(std::string_view piece, LineNo first) : piece_(piece), start_(piece.data()), line_(first) {}
    // Moves to the line that holds byte p, or that p ends (p on its line
    // break); false when p lies past the piece's last line.
    bool moveTo(const char* p)
    {
        const char* end = piece_.data() + piece_.size();
        for (const char* c = start_; c < p; ++c) {
            if (*c != '\r' && *c != '\n') continue;
            if (*c == '\r' && c + 1 < end && c[1] == '\n') ++c;
            start_ = c + 1;
            line_ = line_ + 1;
        }
        return start_ <= end;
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

constexpr int kRunLines = 8192;

} // namespace

ScanResult ScanForward(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t from, LineNo last,
                       std::size_t budget)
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
    if (from > 0) {
        const std::string_view t = lines.text(line);
        if (const auto f = m.next(t, from)) return found(line, *f);
        r.bytes += t.size() + 1;
        line = line + 1;
    }
    const std::string required = m.plain() ? m.text() : m.requiredBytes();
    // Plain text, a byte that every match holds, or the pattern itself where
    // it behaves alike on joined lines, is searched for over whole runs of
    // lines; a needle with a line break in it cannot lie within a line.
    const bool blockRegex = !m.plain() && m.searchesRuns();
    const bool runs = blockRegex || (!required.empty() && required.find_first_of("\r\n") == std::string::npos);
    const std::string needle = m.plain() ? required : required.substr(0, 1);
    const bool fold = m.plain() ? !m.options().matchCase : required.size() == 2;
    // Runs start short and grow while nothing is found, so that a search
    // that stops at a near match does not first walk a long run's lines.
    int runCap = 32;
    while (line <= last) {
        if (r.bytes >= budget) {
            r.kind = ScanResult::Paused;
            r.resume = line;
            return r;
        }
        int count = 0;
        const std::string_view piece = runs ? lines.fileRun(line, std::min(runCap, last.v - line.v + 1), count)
                                            : std::string_view();
        runCap = std::min(runCap * 2, kRunLines);
        if (count < 2) {
            const std::string_view t = lines.text(line);
            if (const auto f = m.next(t, 0)) return found(line, *f);
            r.bytes += t.size() + 1;
            line = line + 1;
            continue;
        }
        RunCursor cursor(piece, line);
        bool unknown = false; // the joined search gave up: line by line from there
        for (std::size_t pos = 0; pos <= piece.size();) {
            std::size_t at = std::string_view::npos;
            if (unknown) {
                at = pos;
            } else if (blockRegex) {
                const long long f = m.findInRun(piece, pos);
                if (f == Matcher::kBlockUnknown) {
                    unknown = true;
                    at = pos;
                } else if (f >= 0) {
                    at = static_cast<std::size_t>(f);
                }
            } else {
                at = FindBytes(piece, needle, fold, pos);
            }
            if (at == std::string_view::npos) break;
            if (!cursor.moveTo(piece.data() + std::min(at, piece.size()))) break;
            const std::string_view t = cursor.text();
            if (m.plain()) {
                const Match f{static_cast<std::size_t>(piece.data() + at - t.data()), needle.size()};
                if (!m.options().wholeWord || Matcher::WholeWordAt(t, f)) return found(cursor.line(), f);
                pos = at + 1;
            } else {
                if (const auto f = m.next(t, 0)) return found(cursor.line(), *f);
                pos = static_cast<std::size_t>(t.data() + t.size() - piece.data()) + 1;
            }
        }
        r.bytes += piece.size() + 1;
        line = line + count;
    }
    return r;
}

ScanResult ScanBackward(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t before, LineNo first,
                        std::size_t budget)
{
    ScanResult r;
    if (!m.ok() || lines.empty()) return r;
    if (line > lines.last()) {
        line = lines.last();
        before = std::string_view::npos;
    }
    first = std::max(first, LineNo(1));
    std::string_view v[kBatch];
    while (line >= first) {
        if (r.bytes >= budget) {
            r.kind = ScanResult::Paused;
            r.resume = line;
            return r;
        }
        const int count = std::min(kBatch, line.v - first.v + 1);
        const LineNo low = line - (count - 1);
        const int got = lines.views(low, v, count);
        for (int k = got - 1; k >= 0; --k) {
            const std::string_view t = v[k];
            const std::size_t limit = low + k == line ? std::min(before, t.size() + 1) : t.size() + 1;
            if (const auto found = m.previous(t, limit)) {
                r.kind = ScanResult::Found;
                r.line = low + k;
                r.match = *found;
                return r;
            }
            r.bytes += t.size() + 1;
        }
        line = low - 1;
        before = std::string_view::npos;
    }
    return r;
}

} // namespace scrivelle::search
