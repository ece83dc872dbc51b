#include "search/scan.h"

#include <algorithm>
#include <string_view>

namespace scrivelle::search {

namespace {

constexpr int kBatch = 256;

bool InBlock(std::string_view block, std::string_view v)
{
    return !block.empty() && v.data() >= block.data() && v.data() + v.size() <= block.data() + block.size();
}

// Whether line b follows line a in the file block with only a line break
// (or two, where an empty line between them is gone) in between.
bool Follows(std::string_view block, std::string_view a, std::string_view b)
{
    if (!InBlock(block, a) || !InBlock(block, b)) return false;
    const char* end = a.data() + a.size();
    const std::ptrdiff_t gap = b.data() - end;
    if (gap < 1 || gap > 2) return false;
    for (const char* p = end; p < b.data(); ++p)
        if (*p != '\r' && *p != '\n') return false;
    return true;
}

// The index in v[i..j) of the line holding byte p.
int LineOf(const std::string_view* v, int i, int j, const char* p)
{
    const auto* it = std::upper_bound(v + i, v + j, p, [](const char* q, std::string_view s) { return q < s.data(); });
    return static_cast<int>(it - v) - 1;
}

} // namespace

ScanResult ScanForward(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t from, LineNo last,
                       std::size_t budget)
{
    ScanResult r;
    last = std::min(last, lines.last());
    if (!m.ok() || line > last) return r;
    if (from > 0) {
        const std::string_view t = lines.text(line);
        if (const auto found = m.next(t, from)) {
            r.kind = ScanResult::Found;
            r.line = line;
            r.match = *found;
            return r;
        }
        r.bytes += t.size() + 1;
        line = line + 1;
    }
    const std::string_view block = lines.fileBlock();
    const std::string required = m.plain() ? m.text() : m.requiredBytes();
    // A plain text or a required byte is searched for over whole runs of
    // lines; a needle with a line break in it cannot lie within a line.
    const bool runs = !required.empty() && required.find_first_of("\r\n") == std::string::npos;
    const std::string needle = m.plain() ? required : required.substr(0, 1);
    const bool fold = m.plain() ? !m.options().matchCase : required.size() == 2;
    std::string_view v[kBatch];
    while (line <= last) {
        if (r.bytes >= budget) {
            r.kind = ScanResult::Paused;
            r.resume = line;
            return r;
        }
        const int got = lines.views(line, v, std::min(kBatch, last.v - line.v + 1));
        for (int i = 0; i < got;) {
            int j = i + 1;
            if (runs)
                while (j < got && Follows(block, v[j - 1], v[j])) ++j;
            if (j - i == 1 && (m.plain() || !runs)) {
                if (const auto found = m.next(v[i], 0)) {
                    r.kind = ScanResult::Found;
                    r.line = line + i;
                    r.match = *found;
                    return r;
                }
                r.bytes += v[i].size() + 1;
                i = j;
                continue;
            }
            // One piece from the start of v[i] to the end of v[j - 1].
            const char* base = v[i].data();
            const std::string_view piece(base, static_cast<std::size_t>(v[j - 1].data() + v[j - 1].size() - base));
            if (!runs && piece.empty()) {
                i = j;
                continue;
            }
            for (std::size_t pos = 0;;) {
                const std::size_t at = FindBytes(piece, needle, fold, pos);
                if (at == std::string_view::npos) break;
                const int k = LineOf(v, i, j, base + at);
                const std::string_view t = v[k];
                const auto offset = static_cast<std::size_t>(base + at - t.data());
                if (m.plain()) {
                    const Match found{offset, needle.size()};
                    if (!m.options().wholeWord || Matcher::WholeWordAt(t, found)) {
                        r.kind = ScanResult::Found;
                        r.line = line + k;
                        r.match = found;
                        return r;
                    }
                    pos = at + 1;
                } else {
                    if (const auto found = m.next(t, 0)) {
                        r.kind = ScanResult::Found;
                        r.line = line + k;
                        r.match = *found;
                        return r;
                    }
                    pos = static_cast<std::size_t>(t.data() + t.size() - base) + 1;
                }
            }
            r.bytes += piece.size() + 1;
            i = j;
        }
        line = line + got;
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
