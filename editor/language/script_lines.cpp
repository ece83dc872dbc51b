/*
 * Hands out a script's lines as views, from the editor's line buffer or from one block of bytes.
 * The block's constructor counts the line breaks, on several threads when asked or when the block
 * is big, and leaves a sparse list of marks, each a line's start with its number. A reader sent to
 * a line takes the last mark at or before it and walks on from there; reading on in order needs no
 * lookup. Readers hold their own position and only read the block, so several can work at once.
 */
#include "script_lines.h"

#include "core/line_scan.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace scrivelle::gml {

namespace {

// A reader of its own place in the buffer: several read one buffer at once.
class BufferReader final : public ScriptLines::Reader {
public:
    explicit BufferReader(const LineBuffer& lines) : lines_(lines) {}
    int views(LineNo n, std::string_view* out, int max) override { return lines_.views(n, out, max, at_); }

private:
    const LineBuffer& lines_;
    LineCursor at_;
};

// How far apart the block's marks lie: a reader sent to a line reads at
// most this far to reach it.
constexpr std::size_t kMarkBytes = 64 << 10;

} // namespace

std::unique_ptr<ScriptLines::Reader> BufferLines::reader() const { return std::make_unique<BufferReader>(lines_); }

// A place in the block: the line it reads next and where that starts, with
// the next CR and LF found from there on (searched again only once passed,
// so that a block with few breaks of one kind is not searched to its end
// for every line).
class BlockLines::BlockReader final : public ScriptLines::Reader {
public:
    explicit BlockReader(const BlockLines& block) : b_(block) {}

    int views(LineNo n, std::string_view* out, int max) override
    {
        if (n < LineNo(1) || n > LineNo(b_.count_) || max <= 0) return 0;
        // line_ begins at 0, which no valid n equals, so the first call seeks; a call that goes on
        // where the last one stopped does not.
        if (n != line_) seek(n);
        int got = 0;
        while (got < max && line_ <= LineNo(b_.count_)) out[got++] = take();
        return got;
    }

private:
    void seek(LineNo n)
    {
        const Mark& m = b_.markForLine(n);
        line_ = m.line;
        at_ = m.offset;
        // After a jump backwards, breaks found earlier would lie beyond nearer ones and join lines
        // together, so both are forgotten.
        nextCr_ = nextLf_ = nullptr;
        while (line_ < n) take();
    }

    // Line line_, which starts at at_; then on to the next one.
    std::string_view take()
    {
        const char* const base = b_.data_.get();
        const char* const p = base + at_;
        const char* const stop = base + b_.size_;
        const auto find = [&](const char*& next, char c) {
            // A break at or after p is still the next one. When none is left, stop stands in for
            // it, which ends the searching for that kind.
            if (next && next >= p) return;
            next = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(stop - p)));
            if (!next) next = stop;
        };
        const char* end;
        if (b_.hasCr_) {
            find(nextCr_, '\r');
            find(nextLf_, '\n');
            end = std::min(nextCr_, nextLf_);
        } else {
            find(nextLf_, '\n');
            end = nextLf_;
        }
        const std::string_view line(p, static_cast<std::size_t>(end - p));
        const char* q = end;
        // CR LF passes both tests and is one break. LF CR is two: the LF ends this line, the CR an
        // empty one after it.
        if (q < stop && *q == '\r') ++q;
        if (q < stop && *q == '\n') ++q;
        at_ = static_cast<std::size_t>(q - base);
        line_ = line_ + 1;
        return line;
    }

    const BlockLines& b_;
    LineNo line_{0}; // none yet
    std::size_t at_ = 0;
    const char* nextCr_ = nullptr;
    const char* nextLf_ = nullptr;
};

BlockLines::BlockLines(std::unique_ptr<char[]> data, std::size_t size, unsigned threads)
    : data_(std::move(data)), size_(size)
{
    const char* const base = data_.get();
    const std::vector<std::size_t> cuts = CutAtLineStarts(base, size, kMarkBytes);
    const std::size_t pieces = cuts.size() - 1; // 0 for the empty block
    std::vector<std::uint64_t> breaks(pieces);
    // A char for each piece, not vector<bool>, whose packed bits two threads could not write side
    // by side without a race.
    std::vector<char> crs(pieces);
    const auto count = [&](std::size_t from, std::size_t to) {
        bool cr = false;
        for (std::size_t i = from; i < to; ++i) {
            const std::size_t n = cuts[i + 1] - cuts[i];
            breaks[i] = CountBreaks(base + cuts[i], n);
            // Once a CR is found the later pieces of this share are not searched; they are marked
            // true as well, which does no harm since the marks are only or-ed together.
            if (!cr) cr = std::memchr(base + cuts[i], '\r', n) != nullptr;
            crs[i] = cr;
        }
    };
    if (threads == 0)
        threads = size < (8u << 20) ? 1u : std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(pieces, 1)));
    if (threads <= 1) {
        count(0, pieces);
    } else {
        std::vector<std::thread> workers;
        // 10 pieces on 4 threads are shared out as 0-1, 2-4, 5-6 and 7-9; the calling thread takes
        // the first share itself.
        for (unsigned k = 1; k < threads; ++k)
            workers.emplace_back(count, pieces * k / threads, pieces * (k + 1) / threads);
        count(0, pieces / threads);
        for (std::thread& w : workers) w.join();
    }

    marks_.reserve(std::max<std::size_t>(pieces, 1));
    // Present even for an empty block, so that the lookups below can fall back on the front mark.
    marks_.push_back(Mark{0, LineNo(1)});
    std::uint64_t line = 1;
    for (std::size_t i = 0; i < pieces; ++i) {
        // The cuts lie at line starts, so line is now the number of the line at cuts[i + 1]. After
        // the last piece it is the line count: "a", LF, "b", LF gives 3, the last line being
        // empty.
        line += breaks[i];
        breaks_ += breaks[i];
        hasCr_ = hasCr_ || crs[i];
        if (line > static_cast<std::uint64_t>(INT_MAX)) throw std::length_error("more lines than an int counts");
        if (i + 1 < pieces) marks_.push_back(Mark{cuts[i + 1], LineNo(static_cast<int>(line))});
    }
    count_ = size == 0 ? 0 : static_cast<int>(line);
}

const BlockLines::Mark& BlockLines::markForLine(LineNo n) const
{
    const auto after =
        std::upper_bound(marks_.begin(), marks_.end(), n, [](LineNo v, const Mark& m) { return v < m.line; });
    return after == marks_.begin() ? marks_.front() : *(after - 1);
}

const BlockLines::Mark& BlockLines::markForOffset(std::size_t at) const
{
    const auto after =
        std::upper_bound(marks_.begin(), marks_.end(), at, [](std::size_t v, const Mark& m) { return v < m.offset; });
    return after == marks_.begin() ? marks_.front() : *(after - 1);
}

LineNo BlockLines::lineAt(std::int64_t at) const
{
    if (count_ == 0) return LineNo(1);
    const std::size_t to = static_cast<std::size_t>(std::clamp<std::int64_t>(at, 0, static_cast<std::int64_t>(size_)));
    const Mark& m = markForOffset(to);
    const std::uint64_t line = static_cast<std::uint64_t>(m.line.v) + CountBreaks(data_.get() + m.offset, to - m.offset);
    return LineNo(static_cast<int>(std::min<std::uint64_t>(line, static_cast<std::uint64_t>(count_))));
}

std::unique_ptr<ScriptLines::Reader> BlockLines::reader() const { return std::make_unique<BlockReader>(*this); }

} // namespace scrivelle::gml
