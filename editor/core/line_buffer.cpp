// The line buffer, laid out for very large scripts.
//
// A loaded file keeps its bytes in one block; each line is a 64-bit entry
// that packs its line-end state, and either the offset and length of its bytes
// in that block or the index of a slot in the edited-line storage. Lines whose
// new bytes lie inside the file block (a line cut in two, a line shortened)
// stay references into the block. Entries live in chunks of at most kMaxChunk
// lines, so inserting or erasing a line moves at most one chunk. The first
// line number of each chunk is cached in `starts`, valid for chunks below
// `valid`: a change invalidates only the chunks after it, and a lookup
// extends the valid part just as far as it needs, so that walking or inserting
// line after line costs O(1) each.
#include "line_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>

namespace scrivelle {

namespace {

// Entry layout: bits 56..63 line-end state; bit 55 set for a slot entry,
// whose bits 0..54 are the slot index; otherwise bits 0..35 are the offset
// in the file block and bits 36..54 the length.
using Entry = std::uint64_t;
constexpr int kStateShift = 56;
constexpr Entry kSlotFlag = Entry(1) << 55;
constexpr int kLengthShift = 36;
constexpr Entry kMaxOffset = (Entry(1) << kLengthShift) - 1;
constexpr Entry kMaxLength = (Entry(1) << (55 - kLengthShift)) - 1;
constexpr Entry kPayloadMask = kSlotFlag - 1;
constexpr Entry kUnknownState = Entry(kStateUnknown) << kStateShift;

constexpr std::size_t kLoadChunk = 1024; // lines per chunk after a load
constexpr std::size_t kMaxChunk = 2048;  // a chunk this full splits on insert
constexpr std::size_t kMinChunk = 256;   // a chunk this small merges

constexpr bool isSlot(Entry e) { return (e & kSlotFlag) != 0; }
constexpr std::size_t slotOf(Entry e) { return static_cast<std::size_t>(e & kPayloadMask); }
constexpr std::size_t offsetOf(Entry e) { return static_cast<std::size_t>(e & kMaxOffset); }
constexpr std::size_t lengthOf(Entry e) { return static_cast<std::size_t>((e & kPayloadMask) >> kLengthShift); }
constexpr Entry fileEntry(std::size_t offset, std::size_t length)
{
    return kUnknownState | (Entry(length) << kLengthShift) | Entry(offset);
}
constexpr Entry slotEntry(std::size_t slot) { return kUnknownState | kSlotFlag | Entry(slot); }

using Chunk = std::vector<Entry>;

} // namespace

struct LineBuffer::Impl {
    // An edited line, or a file line too long for an entry to describe.
    struct Slot {
        std::string own;
        const char* ext = nullptr; // set: the bytes lie in the file block
        std::size_t extLength = 0;
        std::string_view view() const { return ext ? std::string_view(ext, extLength) : std::string_view(own); }
    };

    std::shared_ptr<const char[]> file; // shared with readers on other threads
    std::size_t fileSize = 0;
    std::vector<Chunk> chunks;
    int count = 0;
    std::vector<Slot> slots;
    std::vector<std::size_t> freeSlots;

    mutable std::vector<int> starts; // first 0-based line of each chunk
    mutable std::size_t valid = 0;   // starts[0 .. valid) are correct
    mutable std::size_t hint = 0;    // chunk of the last lookup

    struct Place {
        std::size_t chunk;
        std::size_t at;
    };

    int chunkSize(std::size_t c) const { return static_cast<int>(chunks[c].size()); }
    void invalidateFrom(std::size_t c) const { valid = std::min(valid, c); }

    // The chunk and position of 0-based line i (0 <= i < count).
    Place locate(int i) const
    {
        const std::size_t h = hint;
        if (h < valid && i >= starts[h] && i - starts[h] < chunkSize(h)) return {h, std::size_t(i - starts[h])};
        if (h + 1 < valid && i >= starts[h + 1] && i - starts[h + 1] < chunkSize(h + 1)) {
            hint = h + 1;
            return {h + 1, std::size_t(i - starts[h + 1])};
        }
        if (valid > 0 && i < starts[valid - 1] + chunkSize(valid - 1)) {
            auto it = std::upper_bound(starts.begin(), starts.begin() + valid, i);
            const std::size_t c = std::size_t(it - starts.begin()) - 1;
            hint = c;
            return {c, std::size_t(i - starts[c])};
        }
        std::size_t c = valid;
        int start = c == 0 ? 0 : starts[c - 1] + chunkSize(c - 1);
        for (;; ++c) {
            assert(c < chunks.size());
            starts[c] = start;
            valid = c + 1;
            if (i - start < chunkSize(c)) break;
            start += chunkSize(c);
        }
        hint = c;
        return {c, std::size_t(i - start)};
    }

    Entry& entry(int i)
    {
        const Place p = locate(i);
        return chunks[p.chunk][p.at];
    }
    Entry entry(int i) const
    {
        const Place p = locate(i);
        return chunks[p.chunk][p.at];
    }

    std::string_view bytes(Entry e) const
    {
        if (isSlot(e)) return slots[slotOf(e)].view();
        return std::string_view(file.get() + offsetOf(e), lengthOf(e));
    }

    bool inFile(std::string_view b) const
    {
        if (!file || b.empty()) return false;
        const std::less_equal<const char*> le;
        return le(file.get(), b.data()) && le(b.data() + b.size(), file.get() + fileSize);
    }

    std::size_t newSlot(Slot s)
    {
        if (!freeSlots.empty()) {
            const std::size_t i = freeSlots.back();
            freeSlots.pop_back();
            slots[i] = std::move(s);
            return i;
        }
        slots.push_back(std::move(s));
        return slots.size() - 1;
    }

    void release(Entry e)
    {
        if (!isSlot(e)) return;
        const std::size_t i = slotOf(e);
        slots[i] = Slot();
        freeSlots.push_back(i);
    }

    // The entry for a line of these bytes, with state unknown. Copies the
    // bytes before touching the slots, since they may be a view into them.
    Entry makeEntry(std::string_view b)
    {
        if (b.empty()) return fileEntry(0, 0);
        if (inFile(b)) {
            const std::size_t off = std::size_t(b.data() - file.get());
            if (off <= kMaxOffset && b.size() <= kMaxLength) return fileEntry(off, b.size());
            Slot s;
            s.ext = b.data();
            s.extLength = b.size();
            return slotEntry(newSlot(std::move(s)));
        }
        Slot s;
        s.own.assign(b.data(), b.size());
        return slotEntry(newSlot(std::move(s)));
    }

    // Appends a line of the file block while loading.
    void appendFileLine(std::size_t off, std::size_t len)
    {
        Entry e;
        if (off <= kMaxOffset && len <= kMaxLength) {
            e = fileEntry(off, len);
        } else {
            Slot s;
            s.ext = file.get() + off;
            s.extLength = len;
            e = slotEntry(newSlot(std::move(s)));
        }
        if (chunks.empty() || chunks.back().size() == kLoadChunk) {
            chunks.emplace_back();
            chunks.back().reserve(kLoadChunk);
        }
        chunks.back().push_back(e);
        ++count;
    }

    void removeChunks(std::size_t from, std::size_t to)
    {
        chunks.erase(chunks.begin() + from, chunks.begin() + to);
        starts.erase(starts.begin() + from, starts.begin() + to);
        invalidateFrom(from);
        hint = 0;
    }

    // Merges chunk c with a neighbour when it has become small, or evens the
    // two out when together they would be too big. Returns whether a chunk
    // went away.
    bool rebalance(std::size_t c)
    {
        if (chunks.size() < 2 || chunks[c].size() >= kMinChunk) return false;
        const std::size_t a = c + 1 < chunks.size() ? c : c - 1;
        Chunk& left = chunks[a];
        Chunk& right = chunks[a + 1];
        invalidateFrom(a + 1);
        if (left.size() + right.size() <= kMaxChunk) {
            left.insert(left.end(), right.begin(), right.end());
            removeChunks(a + 1, a + 2);
            return true;
        }
        const std::size_t half = (left.size() + right.size()) / 2;
        if (left.size() < half) {
            const std::size_t move = half - left.size();
            left.insert(left.end(), right.begin(), right.begin() + move);
            right.erase(right.begin(), right.begin() + move);
        } else {
            const std::size_t move = left.size() - half;
            right.insert(right.begin(), left.end() - move, left.end());
            left.erase(left.end() - move, left.end());
        }
        return false;
    }

    void reset()
    {
        *this = Impl();
    }
};

LineBuffer::LineBuffer() : d(std::make_unique<Impl>()) {}
LineBuffer::~LineBuffer() = default;
LineBuffer::LineBuffer(LineBuffer&&) noexcept = default;
LineBuffer& LineBuffer::operator=(LineBuffer&& other) noexcept
{
    d.swap(other.d);
    return *this;
}

int LineBuffer::count() const { return d->count; }

std::string_view LineBuffer::text(LineNo n) const
{
    assert(n.v >= 1 && n.v <= d->count);
    return d->bytes(d->entry(n.v - 1));
}

int LineBuffer::views(LineNo n, std::string_view* out, int max) const
{
    const Impl& m = *d;
    if (n.v < 1 || n.v > m.count || max <= 0) return 0;
    Impl::Place p = m.locate(n.v - 1);
    int got = 0;
    while (got < max && p.chunk < m.chunks.size()) {
        const Chunk& ch = m.chunks[p.chunk];
        const std::size_t take = std::min(ch.size() - p.at, std::size_t(max - got));
        for (std::size_t i = p.at; i < p.at + take; ++i) out[got++] = m.bytes(ch[i]);
        p.at += take;
        if (p.at == ch.size()) {
            ++p.chunk;
            p.at = 0;
        }
    }
    return got;
}

void LineBuffer::set(LineNo n, std::string_view bytes)
{
    assert(n.v >= 1 && n.v <= d->count);
    const Entry fresh = d->makeEntry(bytes);
    Entry& e = d->entry(n.v - 1);
    d->release(e);
    e = fresh;
}

void LineBuffer::insert(LineNo n, std::string_view bytes)
{
    assert(n.v >= 1 && n.v <= d->count + 1);
    const Entry fresh = d->makeEntry(bytes);
    Impl& m = *d;
    if (m.chunks.empty()) {
        m.chunks.emplace_back();
        m.starts.push_back(0);
    }
    Impl::Place p;
    if (n.v - 1 == m.count) {
        p = {m.chunks.size() - 1, m.chunks.back().size()};
    } else {
        p = m.locate(n.v - 1);
    }
    if (m.chunks[p.chunk].size() >= kMaxChunk) {
        const std::size_t half = m.chunks[p.chunk].size() / 2;
        Chunk upper(m.chunks[p.chunk].begin() + half, m.chunks[p.chunk].end());
        m.chunks[p.chunk].resize(half);
        m.chunks.insert(m.chunks.begin() + p.chunk + 1, std::move(upper));
        m.starts.insert(m.starts.begin() + p.chunk + 1, 0);
        m.invalidateFrom(p.chunk + 1);
        m.hint = 0;
        if (p.at > half) {
            ++p.chunk;
            p.at -= half;
        }
    }
    Chunk& ch = m.chunks[p.chunk];
    ch.insert(ch.begin() + p.at, fresh);
    ++m.count;
    m.invalidateFrom(p.chunk + 1);
}

void LineBuffer::erase(LineNo n, int howMany)
{
    if (howMany <= 0) return;
    assert(n.v >= 1 && n.v - 1 + howMany <= d->count);
    Impl& m = *d;
    if (howMany == m.count) {
        clear();
        return;
    }
    const Impl::Place first = m.locate(n.v - 1);
    std::size_t remaining = std::size_t(howMany);
    std::size_t c = first.chunk;
    const auto cut = [&](std::size_t chunk, std::size_t from, std::size_t k) {
        Chunk& ch = m.chunks[chunk];
        for (std::size_t i = from; i < from + k; ++i) m.release(ch[i]);
        ch.erase(ch.begin() + from, ch.begin() + from + k);
    };
    if (first.at > 0) {
        const std::size_t k = std::min(remaining, m.chunks[c].size() - first.at);
        cut(c, first.at, k);
        remaining -= k;
        ++c;
    }
    std::size_t end = c;
    while (remaining > 0 && m.chunks[end].size() <= remaining) {
        for (Entry e : m.chunks[end]) m.release(e);
        remaining -= m.chunks[end].size();
        ++end;
    }
    if (end > c) m.removeChunks(c, end);
    if (remaining > 0) cut(c, 0, remaining);
    m.count -= howMany;
    m.invalidateFrom(first.chunk);

    // The chunks around the cut may have become small.
    std::size_t i = first.chunk > 0 ? first.chunk - 1 : 0;
    std::size_t stop = std::min(m.chunks.size(), first.chunk + 2);
    while (i < stop && i < m.chunks.size()) {
        if (m.rebalance(i)) {
            --stop;
            continue;
        }
        ++i;
    }
}

void LineBuffer::clear() { d->reset(); }

std::uint8_t LineBuffer::state(LineNo n) const
{
    assert(n.v >= 1 && n.v <= d->count);
    return static_cast<std::uint8_t>(d->entry(n.v - 1) >> kStateShift);
}

void LineBuffer::setState(LineNo n, std::uint8_t state)
{
    assert(n.v >= 1 && n.v <= d->count);
    Entry& e = d->entry(n.v - 1);
    e = (e & ~(Entry(0xFF) << kStateShift)) | (Entry(state) << kStateShift);
}

LineBreakStyle LineBuffer::adoptFile(std::unique_ptr<char[]> data, std::size_t size)
{
    clear();
    Impl& m = *d;
    m.file = std::move(data);
    m.fileSize = size;
    const char* const base = m.file.get();
    const char* const end = base + size;
    bool sawCr = false;
    bool sawLf = false;

    if (size == 0) {
        // An empty file holds no lines.
    } else if (!std::memchr(base, '\r', size)) {
        // Line feeds only (or no breaks at all): one memchr per line.
        const char* p = base;
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            const char* stop = lf ? lf : end;
            m.appendFileLine(std::size_t(p - base), std::size_t(stop - p));
            if (!lf) break;
            sawLf = true;
            p = lf + 1;
        }
    } else {
        // Any mix: a line ends at the nearer of the next CR and the next LF;
        // each of the two is searched again only once the scan has passed it.
        const char* p = base;
        const char* nextCr = static_cast<const char*>(std::memchr(p, '\r', size));
        const char* nextLf = static_cast<const char*>(std::memchr(p, '\n', size));
        const auto refresh = [&](const char*& next, char c) {
            if (next && next < p) next = static_cast<const char*>(std::memchr(p, c, std::size_t(end - p)));
        };
        while (p < end) {
            refresh(nextCr, '\r');
            refresh(nextLf, '\n');
            const char* stop = end;
            if (nextCr && nextCr < stop) stop = nextCr;
            if (nextLf && nextLf < stop) stop = nextLf;
            m.appendFileLine(std::size_t(p - base), std::size_t(stop - p));
            p = stop;
            if (p < end && *p == '\r') {
                sawCr = true;
                ++p;
            }
            if (p < end && *p == '\n') {
                sawLf = true;
                ++p;
            }
        }
    }
    if (size > 0 && (end[-1] == '\r' || end[-1] == '\n')) m.appendFileLine(size, 0);

    if (!m.chunks.empty()) m.chunks.back().shrink_to_fit();
    m.starts.assign(m.chunks.size(), 0);
    m.valid = 0;
    if (sawCr && !sawLf) return LineBreakStyle::Cr;
    if (sawLf && !sawCr) return LineBreakStyle::Lf;
    return LineBreakStyle::CrLf;
}

std::string_view LineBuffer::fileBlock() const
{
    return d->file ? std::string_view(d->file.get(), d->fileSize) : std::string_view();
}

std::shared_ptr<const char[]> LineBuffer::sharedFileBlock() const { return d->file; }

std::size_t LineBuffer::memoryUsed() const
{
    const Impl& m = *d;
    std::size_t n = sizeof(Impl) + m.fileSize;
    n += m.chunks.capacity() * sizeof(Chunk);
    for (const Chunk& c : m.chunks) n += c.capacity() * sizeof(Entry);
    n += m.starts.capacity() * sizeof(int);
    n += m.slots.capacity() * sizeof(Impl::Slot);
    for (const Impl::Slot& s : m.slots) {
        if (s.own.capacity() > std::string().capacity()) n += s.own.capacity() + 1;
    }
    n += m.freeSlots.capacity() * sizeof(std::size_t);
    return n;
}

} // namespace scrivelle
