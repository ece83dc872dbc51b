// The line buffer, laid out for very large scripts.
//
// A loaded file keeps its bytes in one block; each line is a 64-bit entry
// that packs its line-end state, and either the offset and length of its bytes
// in that block, or the index of a slot in the edited-line storage, or where
// the line lies in the pages of lines that a change of many lines wrote
// (PackedLines: the lines from the 17th on that one change writes). Lines whose
// new bytes lie inside the file block (a line cut in two, a line shortened)
// stay references into the block. Entries live in chunks of at most kMaxChunk
// lines, so inserting or erasing a line moves at most one chunk. Each chunk
// keeps its count of characters (length + 2 for every line, as the character
// index counts them), and a ChunkIndex over the chunks gives the lines and
// characters before any chunk in O(log chunks); it is updated in place by a
// change inside a chunk and rebuilt at the end of a change that made chunks
// come or go. A reader that walks line after line keeps the chunk of its
// last lookup in a cursor of its own (LineCursor), so that each line costs
// O(1); the buffer keeps one for its own changes.
//
// A big load makes no entries: it finds where each chunk's lines lie in the
// block and how many characters they hold, and leaves the chunk waiting. A
// chunk's entries are made the first time anything looks into it, in room
// the load set aside for them (EntryRoom), so a script of millions of lines is
// shown without its entries ever being written or even given memory pages
// first.
//
// Reads change nothing but the entries a waiting chunk is given, which
// EntryRoom writes once whichever thread asks first: several threads may
// read one buffer at once, each through its own cursor, while nothing
// changes it.
#include "line_buffer.h"

#include "chunk_index.h"
#include "entry_list.h"
#include "entry_room.h"
#include "line_scan.h"
#include "packed_lines.h"
#include "side_by_side.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace scrivelle {

namespace {

// Entry layout: bits 56..63 line-end state; bit 55 set for a line that is
// not a view of the file block: with bit 54 set too, a packed line, whose
// bits 40..53 are its page, 20..39 its offset there and 0..19 its length;
// otherwise a slot entry, whose bits 0..53 are the slot index. With bit 55
// clear, bits 0..35 are the offset in the file block and bits 36..54 the
// length.
using Entry = std::uint64_t;
constexpr int kStateShift = 56;
constexpr Entry kSlotFlag = Entry(1) << 55;
constexpr int kLengthShift = 36;
constexpr Entry kMaxOffset = (Entry(1) << kLengthShift) - 1;
constexpr Entry kMaxLength = (Entry(1) << (55 - kLengthShift)) - 1;
constexpr Entry kPayloadMask = kSlotFlag - 1;
constexpr Entry kPackFlag = Entry(1) << 54;
constexpr Entry kOwnMask = kSlotFlag | kPackFlag;
constexpr int kPackPageShift = 40;
constexpr int kPackOffsetShift = 20;
constexpr Entry kPackField = (Entry(1) << 20) - 1;
static_assert(PackedLines::kMaxPages <= (Entry(1) << (54 - kPackPageShift)));
static_assert(PackedLines::kPageBytes <= kPackField + 1 && PackedLines::kLongest <= kPackField);
constexpr Entry kUnknownState = Entry(kStateUnknown) << kStateShift;

constexpr std::size_t kLoadChunk = 1024; // lines per chunk after a load
constexpr std::size_t kMaxChunk = 2048;  // a chunk this full splits on insert
constexpr std::size_t kMinChunk = 256;   // a chunk this small merges

constexpr bool inBlock(Entry e) { return (e & kSlotFlag) == 0; }
constexpr bool isSlot(Entry e) { return (e & kOwnMask) == kSlotFlag; }
constexpr bool isPacked(Entry e) { return (e & kOwnMask) == kOwnMask; }
constexpr std::size_t slotOf(Entry e) { return static_cast<std::size_t>(e & (kPackFlag - 1)); }
constexpr PackedLines::Place packedOf(Entry e)
{
    return {static_cast<std::uint32_t>((e >> kPackPageShift) & ((Entry(1) << (54 - kPackPageShift)) - 1)),
            static_cast<std::uint32_t>((e >> kPackOffsetShift) & kPackField), static_cast<std::uint32_t>(e & kPackField)};
}
constexpr Entry packedEntry(PackedLines::Place p)
{
    return kUnknownState | kOwnMask | (Entry(p.page) << kPackPageShift) | (Entry(p.offset) << kPackOffsetShift) |
           Entry(p.length);
}
constexpr std::size_t offsetOf(Entry e) { return static_cast<std::size_t>(e & kMaxOffset); }
constexpr std::size_t lengthOf(Entry e) { return static_cast<std::size_t>((e & kPayloadMask) >> kLengthShift); }
constexpr Entry fileEntry(std::size_t offset, std::size_t length)
{
    return kUnknownState | (Entry(length) << kLengthShift) | Entry(offset);
}
constexpr Entry slotEntry(std::size_t slot) { return kUnknownState | kSlotFlag | Entry(slot); }

constexpr std::size_t kNoStretch = std::size_t(-1);

// A chunk that a load left waiting counts its lines, but their entries, in
// stretch `stretch` of the load's room, are not written yet: its lines are
// those of the file block's bytes [from, to), the last of them the empty line
// after a break that ends the block when `emptyLast`. Once a change has
// looked into the chunk, its stretch is written and `stretch` is kNoStretch.
struct Chunk {
    EntryList entries;
    std::int64_t chars = 0; // length + 2 summed over its lines
    std::size_t stretch = kNoStretch;
    std::size_t from = 0, to = 0;
    bool emptyLast = false;
    std::size_t size() const { return entries.size(); }
};

// The first layout number of a new buffer. Each buffer counts its layouts
// from a number of its own, 2^32 apart from any other buffer's, so that a
// cursor placed in one buffer's layout is never taken for another's.
std::uint64_t FirstShape()
{
    static std::atomic<std::uint64_t> buffers{0};
    return (buffers.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
}

// The cursor of the calling thread, for the lookups made without one of
// their own: each thread that reads has its own, so that single lookups one
// after another near each other cost O(1) as a walk's do.
LineCursor& ThreadCursor()
{
    thread_local LineCursor at;
    return at;
}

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
    EntryRoom room;                     // the entries of the chunks a load made
    std::vector<Chunk> chunks;
    int count = 0;
    std::vector<Slot> slots;
    std::vector<std::size_t> freeSlots;
    PackedLines packed;
    // While a Packing lives: how deep they nest, and the lines written since
    // the outermost began.
    int packings = 0;
    std::size_t written = 0;

    // The running totals over the chunks. Only a change that adds or
    // removes chunks lets them fall behind, and it brings them up to date
    // before it returns (settle), so a read never has to.
    ChunkIndex index;
    bool indexed = true;
    // The layout of lines in chunks: it changes, to a number never used
    // before, whenever a chunk gains or loses lines or chunks come or go.
    // A chunk that gains or loses lines moves the first lines of the chunks
    // after it only: cursors placed in the layout just before, at chunks
    // below `heldBelow`, still hold.
    std::uint64_t shape = FirstShape();
    std::size_t heldBelow = 0;
    // Where the buffer's own changes last looked, kept in step with every
    // change; a read may start from it, but never moves it.
    LineCursor edits;

    struct Place {
        std::size_t chunk;
        std::size_t at;
    };

    int chunkSize(std::size_t c) const { return static_cast<int>(chunks[c].size()); }
    // Whether the chunk's entries are not written yet.
    bool waits(const Chunk& ch) const { return ch.stretch != kNoStretch && !room.written(ch.stretch); }

    const ChunkIndex& totals() const
    {
        assert(indexed);
        return index;
    }

    // After a change that added or removed chunks: the running totals are
    // brought up to date.
    void settle()
    {
        if (indexed) return;
        index.rebuild(chunks.size(), [&](std::size_t c) {
            return ChunkIndex::Totals{std::int64_t(chunks[c].size()), chunks[c].chars};
        });
        indexed = true;
    }

    // Chunk c gained (negative: lost) lines and characters; no chunk came
    // or went. The changes' cursor moves with its chunk's first line.
    void grew(std::size_t c, int lines, std::int64_t chars)
    {
        chunks[c].chars += chars;
        if (indexed) index.add(c, lines, chars);
        if (lines == 0) return;
        const bool kept = edits.shape_ == shape;
        ++shape;
        heldBelow = c + 1;
        if (!kept) return;
        edits.shape_ = shape;
        if (edits.chunk_ > c) edits.start_ += lines;
    }

    // Chunks came or went: the running totals wait for settle(), and every
    // cursor starts over.
    void reshaped()
    {
        indexed = false;
        ++shape;
        heldBelow = 0;
    }

    // Whether cursor `c` finds 0-based line i in its chunk or one next to
    // it; if so it moves there and `p` is where the line is.
    bool near(LineCursor& c, int i, Place& p) const
    {
        if (c.shape_ != shape) {
            if (c.shape_ + 1 != shape || c.chunk_ >= heldBelow) return false;
            c.shape_ = shape;
        }
        const std::size_t h = c.chunk_;
        const int start = c.start_;
        if (i >= start) {
            const int size = chunkSize(h);
            if (i - start < size) {
                p = {h, std::size_t(i - start)};
                return true;
            }
            if (h + 1 < chunks.size() && i - start - size < chunkSize(h + 1)) {
                c.chunk_ = h + 1;
                c.start_ = start + size;
                p = {h + 1, std::size_t(i - c.start_)};
                return true;
            }
        } else if (h > 0 && i >= start - chunkSize(h - 1)) {
            c.chunk_ = h - 1;
            c.start_ = start - chunkSize(h - 1);
            p = {h - 1, std::size_t(i - c.start_)};
            return true;
        }
        return false;
    }

    // The chunk and position of 0-based line i (0 <= i < count), from the
    // cursor when it stands near, else from where the changes last looked,
    // else from the running totals; the cursor is left at the line's chunk.
    Place locate(int i, LineCursor& c) const
    {
        Place p;
        if (near(c, i, p)) return p;
        return locateAfresh(i, c);
    }
    // Out of line, so that every lookup keeps only the near case inline.
    [[gnu::noinline]] Place locateAfresh(int i, LineCursor& c) const
    {
        Place p;
        if (&c != &edits) {
            LineCursor from = edits;
            if (near(from, i, p)) {
                c = from;
                return p;
            }
        }
        const ChunkIndex::Found f = totals().findLine(i);
        assert(f.chunk < chunks.size());
        c.shape_ = shape;
        c.chunk_ = f.chunk;
        c.start_ = int(f.before.lines);
        return {f.chunk, std::size_t(i - c.start_)};
    }
    Place locate(int i) { return locate(i, edits); }

    // The entries of chunk c, written first if the chunk is waiting. A read
    // may write them, on any thread (see EntryRoom); a change also lets the
    // chunk stop waiting, and may give a line that needs one a slot.
    const EntryList& open(std::size_t c) const
    {
        const Chunk& ch = chunks[c];
        if (ch.stretch != kNoStretch && !room.written(ch.stretch)) write(ch);
        return ch.entries;
    }
    EntryList& open(std::size_t c)
    {
        Chunk& ch = chunks[c];
        if (ch.stretch != kNoStretch) write(ch);
        return ch.entries;
    }
    // Out of line, so that every lookup keeps only the test inline.
    [[gnu::noinline]] void write(const Chunk& ch) const
    {
        room.write(ch.stretch, [&](Entry* out) {
            fill(ch, out, [](std::size_t off, std::size_t len) {
                assert(off <= kMaxOffset && len <= kMaxLength); // else the load made the chunk
                return fileEntry(off, len);
            });
        });
    }
    [[gnu::noinline]] void write(Chunk& ch)
    {
        room.write(ch.stretch, [&](Entry* out) {
            fill(ch, out, [this](std::size_t off, std::size_t len) { return loadEntry(off, len); });
        });
        ch.stretch = kNoStretch;
    }

    // Where the last line of a waiting chunk ends: before the break that
    // ends its bytes, or at the block's end for the empty line after a final
    // break.
    std::size_t waitingEnd(const Chunk& ch) const
    {
        if (ch.emptyLast) return fileSize;
        const char* f = file.get();
        std::size_t end = ch.to;
        if (end > ch.from && f[end - 1] == '\n') {
            --end;
            if (end > ch.from && f[end - 1] == '\r') --end;
        } else if (end > ch.from && f[end - 1] == '\r') {
            --end;
        }
        return end;
    }

    // Writes the entries of a waiting chunk, made by make(offset, length),
    // to `out`.
    template <class Make> void fill(const Chunk& ch, Entry* out, Make&& make) const
    {
        Entry* e = out;
        ScanLines(file.get(), ch.from, ch.to, [&](std::size_t off, std::size_t len) { *e++ = make(off, len); });
        // The empty line after a break that ends the block.
        if (ch.emptyLast) *e++ = make(fileSize, 0);
        assert(std::size_t(e - out) == ch.size());
    }

    Entry& entry(int i)
    {
        const Place p = locate(i);
        return open(p.chunk)[p.at];
    }
    Entry entry(int i, LineCursor& c) const
    {
        const Place p = locate(i, c);
        return open(p.chunk)[p.at];
    }

    std::string_view bytes(Entry e) const
    {
        if (inBlock(e)) return std::string_view(file.get() + offsetOf(e), lengthOf(e));
        if (isPacked(e)) return packed.view(packedOf(e));
        return slots[slotOf(e)].view();
    }
    // The line's characters in the character index: its length and its break.
    std::int64_t charsOf(Entry e) const
    {
        if (inBlock(e)) return std::int64_t(lengthOf(e)) + 2;
        if (isPacked(e)) return std::int64_t(e & kPackField) + 2;
        return std::int64_t(slots[slotOf(e)].view().size()) + 2;
    }
    std::int64_t charsOf(const Entry* from, const Entry* to) const
    {
        std::int64_t n = 0;
        for (const Entry* e = from; e != to; ++e) n += charsOf(*e);
        return n;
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
        if (isPacked(e)) {
            packed.release(packedOf(e));
            return;
        }
        if (!isSlot(e)) return;
        const std::size_t i = slotOf(e);
        // Swapped out, not assigned: assigning an empty string would keep
        // the line's block for the slot's next line.
        Slot& s = slots[i];
        std::string().swap(s.own);
        s.ext = nullptr;
        s.extLength = 0;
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
        // The first lines of a change keep a slot each, so that typing and
        // other changes of a few lines never leave dead room in the pages.
        constexpr std::size_t kPackFrom = 16;
        PackedLines::Place p;
        if (packings > 0 && ++written > kPackFrom && packed.add(b, p)) return packedEntry(p);
        Slot s;
        s.own.assign(b.data(), b.size());
        return slotEntry(newSlot(std::move(s)));
    }

    // The entry of a line of the file block, in a slot when an entry cannot
    // describe it.
    Entry loadEntry(std::size_t off, std::size_t len)
    {
        if (off <= kMaxOffset && len <= kMaxLength) return fileEntry(off, len);
        Slot s;
        s.ext = file.get() + off;
        s.extLength = len;
        return slotEntry(newSlot(std::move(s)));
    }

    // Appends a line of the file block while loading.
    void appendFileLine(std::size_t off, std::size_t len)
    {
        if (count == INT_MAX) throw std::length_error("more lines than a line number counts");
        const Entry e = loadEntry(off, len);
        if (chunks.empty() || chunks.back().size() == kLoadChunk) {
            chunks.emplace_back();
            chunks.back().entries.reserve(kLoadChunk);
        }
        chunks.back().entries.push_back(e);
        chunks.back().chars += std::int64_t(len) + 2;
        ++count;
    }

    BreaksSeen loadPieces(const std::vector<std::size_t>& cuts, unsigned threads,
                          const std::vector<std::int64_t>* counted = nullptr);

    void removeChunks(std::size_t from, std::size_t to)
    {
        chunks.erase(chunks.begin() + from, chunks.begin() + to);
        reshaped();
    }

    // Removes k lines of chunk c from position `from` on.
    void cut(std::size_t c, std::size_t from, std::size_t k)
    {
        EntryList& lines = open(c);
        const std::int64_t chars = charsOf(lines.data() + from, lines.data() + from + k);
        for (std::size_t i = from; i < from + k; ++i) release(lines[i]);
        lines.erase(from, from + k);
        grew(c, -int(k), -chars);
    }

    // Merges chunk c with a neighbour when it has become small, or evens the
    // two out when together they would be too big. Returns whether a chunk
    // went away.
    bool rebalance(std::size_t c)
    {
        if (chunks.size() < 2 || chunks[c].size() >= kMinChunk) return false;
        const std::size_t a = c + 1 < chunks.size() ? c : c - 1;
        EntryList& left = open(a);
        EntryList& right = open(a + 1);
        if (left.size() + right.size() <= kMaxChunk) {
            left.insert(left.size(), right.begin(), right.end());
            chunks[a].chars += chunks[a + 1].chars;
            removeChunks(a + 1, a + 2);
            return true;
        }
        const std::size_t half = (left.size() + right.size()) / 2;
        if (left.size() < half) {
            const std::size_t move = half - left.size();
            const std::int64_t chars = charsOf(right.data(), right.data() + move);
            left.insert(left.size(), right.begin(), right.begin() + move);
            right.erase(0, move);
            grew(a, int(move), chars);
            grew(a + 1, -int(move), -chars);
        } else {
            const std::size_t move = left.size() - half;
            const std::int64_t chars = charsOf(left.data() + half, left.data() + left.size());
            right.insert(0, left.end() - move, left.end());
            left.truncate(left.size() - move);
            grew(a + 1, int(move), chars);
            grew(a, -int(move), -chars);
        }
        return false;
    }

    void reset()
    {
        const int keep = packings;
        *this = Impl();
        packings = keep;
    }

    // Moves every packed line into fresh pages, leaving the dead room
    // behind. Only chunks a change has opened hold packed lines.
    void compact()
    {
        PackedLines fresh;
        constexpr Entry kState = Entry(0xFF) << kStateShift;
        for (Chunk& ch : chunks) {
            if (ch.stretch != kNoStretch) continue;
            for (Entry& e : ch.entries) {
                if (!isPacked(e)) continue;
                const std::string_view b = packed.view(packedOf(e));
                PackedLines::Place p;
                Entry moved;
                if (fresh.add(b, p)) {
                    moved = packedEntry(p);
                } else {
                    Slot s;
                    s.own.assign(b.data(), b.size());
                    moved = slotEntry(newSlot(std::move(s)));
                }
                e = (e & kState) | (moved & ~kState);
            }
        }
        packed = std::move(fresh);
    }

    bool check(bool everyLine, std::string* why) const;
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

std::string_view LineBuffer::text(LineNo n) const { return text(n, ThreadCursor()); }

std::string_view LineBuffer::text(LineNo n, LineCursor& at) const
{
    assert(n.v >= 1 && n.v <= d->count);
    return d->bytes(d->entry(n.v - 1, at));
}

int LineBuffer::views(LineNo n, std::string_view* out, int max) const { return views(n, out, max, ThreadCursor()); }

int LineBuffer::views(LineNo n, std::string_view* out, int max, LineCursor& at) const
{
    const Impl& m = *d;
    if (n.v < 1 || n.v > m.count || max <= 0) return 0;
    Impl::Place p = m.locate(n.v - 1, at);
    int got = 0;
    while (true) {
        const EntryList& ch = m.open(p.chunk);
        const std::size_t take = std::min(ch.size() - p.at, std::size_t(max - got));
        for (std::size_t i = p.at; i < p.at + take; ++i) out[got++] = m.bytes(ch[i]);
        if (got == max || p.chunk + 1 == m.chunks.size()) break;
        // The cursor goes along, so that the next call starts where this
        // one ended.
        at.start_ += int(ch.size());
        at.chunk_ = ++p.chunk;
        p.at = 0;
    }
    return got;
}

std::int64_t LineBuffer::charsBefore(LineNo n) const { return charsBefore(n, ThreadCursor()); }

std::int64_t LineBuffer::charsBefore(LineNo n, LineCursor& at) const
{
    const Impl& m = *d;
    assert(n.v >= 1 && n.v <= m.count + 1);
    if (n.v > m.count) return m.totals().before(m.chunks.size()).chars;
    const Impl::Place p = m.locate(n.v - 1, at);
    const EntryList& lines = m.open(p.chunk);
    const std::int64_t before = m.totals().before(p.chunk).chars;
    // Whichever part of the chunk is shorter is counted.
    const Entry* const first = lines.data() + p.at;
    if (p.at <= lines.size() / 2) return before + m.charsOf(lines.data(), first);
    return before + m.chunks[p.chunk].chars - m.charsOf(first, lines.data() + lines.size());
}

LineNo LineBuffer::lineAtChar(std::int64_t index) const { return lineAtChar(index, ThreadCursor()); }

LineNo LineBuffer::lineAtChar(std::int64_t index, LineCursor& at) const
{
    const Impl& m = *d;
    if (index < 0) return LineNo(1);
    if (m.count == 0) return LineNo(1);
    const ChunkIndex::Found f = m.totals().findChar(index);
    if (f.chunk >= m.chunks.size()) return LineNo(m.count + 1);
    const Chunk& ch = m.chunks[f.chunk];
    const EntryList& lines = m.open(f.chunk);
    const std::int64_t offset = index - f.before.chars; // 0 <= offset < ch.chars
    std::size_t i = 0;
    if (offset <= ch.chars / 2) {
        for (std::int64_t sum = 0;; ++i) {
            sum += m.charsOf(lines[i]);
            if (offset < sum) break;
        }
    } else {
        // From the chunk's end: the line whose characters to the end of the
        // chunk first reach what lies from the index on.
        const std::int64_t rest = ch.chars - offset;
        i = lines.size() - 1;
        for (std::int64_t sum = m.charsOf(lines[i]); sum < rest; sum += m.charsOf(lines[i])) --i;
    }
    at.shape_ = m.shape;
    at.chunk_ = f.chunk;
    at.start_ = int(f.before.lines);
    return LineNo(int(f.before.lines) + int(i) + 1);
}

void LineBuffer::set(LineNo n, std::string_view bytes)
{
    assert(n.v >= 1 && n.v <= d->count);
    Impl& m = *d;
    const std::int64_t length = std::int64_t(bytes.size());
    const Entry fresh = m.makeEntry(bytes);
    const Impl::Place p = m.locate(n.v - 1);
    Entry& e = m.open(p.chunk)[p.at];
    const std::int64_t old = m.charsOf(e);
    m.release(e);
    e = fresh;
    m.grew(p.chunk, 0, length + 2 - old);
    checkAfter("set");
}

void LineBuffer::insert(LineNo n, std::string_view bytes)
{
    assert(n.v >= 1 && n.v <= d->count + 1);
    Impl& m = *d;
    const std::int64_t length = std::int64_t(bytes.size());
    const Entry fresh = m.makeEntry(bytes);
    if (m.chunks.empty()) {
        m.chunks.emplace_back();
        m.reshaped();
    }
    Impl::Place p;
    if (n.v - 1 == m.count) {
        p = {m.chunks.size() - 1, m.chunks.back().size()};
    } else {
        p = m.locate(n.v - 1);
    }
    if (m.chunks[p.chunk].size() >= kMaxChunk) {
        EntryList& full = m.open(p.chunk);
        const std::size_t half = full.size() / 2;
        Chunk upper;
        upper.entries.insert(0, full.begin() + half, full.end());
        upper.chars = m.charsOf(upper.entries.data(), upper.entries.data() + upper.size());
        full.truncate(half);
        m.chunks[p.chunk].chars -= upper.chars;
        m.chunks.insert(m.chunks.begin() + p.chunk + 1, std::move(upper));
        m.reshaped();
        if (p.at > half) {
            ++p.chunk;
            p.at -= half;
        }
    }
    m.open(p.chunk).insert(p.at, fresh);
    ++m.count;
    m.grew(p.chunk, 1, length + 2);
    m.settle();
    checkAfter("insert");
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
    if (first.at > 0) {
        const std::size_t k = std::min(remaining, m.chunks[c].size() - first.at);
        m.cut(c, first.at, k);
        remaining -= k;
        ++c;
    }
    std::size_t end = c;
    while (remaining > 0 && m.chunks[end].size() <= remaining) {
        // A waiting chunk holds no slots: the load made those with one.
        if (m.chunks[end].stretch == kNoStretch) {
            for (Entry e : m.chunks[end].entries) m.release(e);
        }
        remaining -= m.chunks[end].size();
        ++end;
    }
    if (end > c) m.removeChunks(c, end);
    if (remaining > 0) m.cut(c, 0, remaining);
    m.count -= howMany;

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
    m.settle();
    checkAfter("erase");
}

LineBuffer::Packing::Packing(LineBuffer& lines) : lines_(lines)
{
    if (lines_.d->packings++ == 0) lines_.d->written = 0;
}

LineBuffer::Packing::~Packing()
{
    Impl& m = *lines_.d;
    if (--m.packings > 0 || !m.packed.needsCompacting()) return;
    m.compact();
    lines_.checkAfter("compacting the packed lines");
}

void LineBuffer::clear()
{
    d->reset();
    checkAfter("clear");
}

std::uint8_t LineBuffer::state(LineNo n) const { return state(n, ThreadCursor()); }

std::uint8_t LineBuffer::state(LineNo n, LineCursor& at) const
{
    assert(n.v >= 1 && n.v <= d->count);
    return static_cast<std::uint8_t>(d->entry(n.v - 1, at) >> kStateShift);
}

void LineBuffer::setState(LineNo n, std::uint8_t state)
{
    assert(n.v >= 1 && n.v <= d->count);
    Entry& e = d->entry(n.v - 1);
    e = (e & ~(Entry(0xFF) << kStateShift)) | (Entry(state) << kStateShift);
    checkAfter("setState");
}

// Two passes side by side over the pieces: the first counts each piece's
// lines, so that every line's number, and with it its chunk, is known; the
// second finds where each chunk's lines start and adds up their characters.
// The chunks are laid out exactly as a load line after line lays them out,
// but left waiting, their entries unmade, in room set aside here for all of
// them. The characters of a chunk shared by pieces are added up here
// afterwards; a chunk with a line too long for an entry is made here too,
// since its slot takes memory.
//
// Where the read has counted the lines already (`counted`: the number of
// lines before each cut, the lines the pieces report in all last), the first
// pass is left out. The second pass checks those counts as it goes; should
// a piece report other lines, nothing is kept and both passes run.
BreaksSeen LineBuffer::Impl::loadPieces(const std::vector<std::size_t>& cuts, unsigned threads,
                                        const std::vector<std::int64_t>* counted)
{
    const char* const base = file.get();
    const std::size_t pieces = cuts.size() - 1;
    std::vector<std::int64_t> first(pieces + 1, 0); // first line of each piece
    std::vector<BreaksSeen> seen(pieces);
    if (counted) {
        first = *counted;
    } else {
        SideBySide(pieces, threads, [&](std::size_t p) {
            std::int64_t n = 0;
            seen[p] = ScanLines(base, cuts[p], cuts[p + 1], [&](std::size_t, std::size_t) { ++n; });
            first[p + 1] = n;
        });
        for (std::size_t p = 0; p < pieces; ++p) first[p + 1] += first[p];
    }
    const bool emptyLast = EndsWithBreak(base, fileSize);
    const std::int64_t total = first[pieces] + (emptyLast ? 1 : 0);
    if (total > INT_MAX) throw std::length_error("more lines than a line number counts");

    const std::size_t chunkCount = std::size_t((total + std::int64_t(kLoadChunk) - 1) / std::int64_t(kLoadChunk));
    const auto linesOf = [&](std::size_t k) {
        return std::min<std::int64_t>(std::int64_t(kLoadChunk), total - std::int64_t(k * kLoadChunk));
    };
    // Only address space: no page of it is touched until a chunk is opened.
    room = EntryRoom(std::size_t(total), kLoadChunk);
    chunks.resize(chunkCount);
    std::vector<std::size_t> starts(chunkCount + 1, fileSize); // where each chunk's lines start

    struct Shared {
        std::size_t chunk;
        std::int64_t chars;
    };
    std::vector<std::vector<Shared>> shared(pieces); // characters of shared chunks
    std::vector<std::vector<std::size_t>> needSlots(pieces); // chunks with a line too long for an entry
    std::vector<char> agrees(pieces, 1); // the piece reported the lines counted for it
    SideBySide(pieces, threads, [&](std::size_t p) {
        std::int64_t line = first[p];
        std::size_t chunk = chunkCount; // none yet
        std::int64_t chars = 0;
        bool own = false;
        const auto leave = [&] {
            if (chunk == chunkCount) return;
            if (own) {
                chunks[chunk].chars = chars;
            } else {
                shared[p].push_back({chunk, chars});
            }
        };
        seen[p] = ScanLines(base, cuts[p], cuts[p + 1], [&](std::size_t off, std::size_t len) {
            if (line >= first[p + 1]) {
                // More lines than counted: kept nowhere, the pass is redone.
                agrees[p] = 0;
                return;
            }
            const std::size_t k = std::size_t(line) / kLoadChunk;
            if (k != chunk) {
                leave();
                chunk = k;
                chars = 0;
                const std::int64_t from = std::int64_t(k * kLoadChunk);
                own = from >= first[p] && from + linesOf(k) <= first[p + 1];
            }
            if (std::size_t(line) % kLoadChunk == 0) starts[k] = off;
            if (off > kMaxOffset || len > kMaxLength) needSlots[p].push_back(k);
            chars += std::int64_t(len) + 2;
            ++line;
        });
        leave();
        if (line != first[p + 1]) agrees[p] = 0;
    });
    if (counted && std::find(agrees.begin(), agrees.end(), 0) != agrees.end()) {
        chunks.clear();
        room = EntryRoom();
        return loadPieces(cuts, threads);
    }
    for (const std::vector<Shared>& piece : shared) {
        for (const Shared& part : piece) chunks[part.chunk].chars += part.chars;
    }
    if (emptyLast) {
        chunks.back().chars += 2;
        chunks.back().emptyLast = true;
        if (fileSize > kMaxOffset) needSlots[0].push_back(chunkCount - 1);
    }
    for (std::size_t k = 0; k < chunkCount; ++k) {
        Chunk& ch = chunks[k];
        const std::size_t lines = std::size_t(linesOf(k));
        ch.entries = EntryList(room.stretch(k), lines, lines);
        ch.stretch = k;
        ch.from = starts[k];
        ch.to = starts[k + 1];
    }
    for (const std::vector<std::size_t>& piece : needSlots) {
        for (const std::size_t k : piece) open(k);
    }
    count = int(total);
    BreaksSeen all;
    for (const BreaksSeen b : seen) all |= b;
    return all;
}

namespace {

// The breaks that end in data[from, to) (see BreakTally), an LF right after
// a CR at from - 1 not counted.
std::int64_t breaksBetween(const char* data, std::size_t from, std::size_t to)
{
    std::int64_t n = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (data[i] == '\r' || (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))) ++n;
    }
    return n;
}

// Cuts the block at line starts near every `pieceBytes` bytes, and gives the
// number of lines before each cut (the lines ScanLines reports in all last),
// from the breaks counted when the block was read. Empty when the counts do
// not describe a block of this size.
std::vector<std::size_t> cutsFromTallies(const char* data, std::size_t size, std::size_t pieceBytes,
                                         const BlockBreaks& counted, std::vector<std::int64_t>& linesBefore)
{
    const std::vector<BreakTally>& t = counted.stretches;
    linesBefore.clear();
    if (size == 0 || t.empty() || t[0].offset != 0) return {};
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i].offset <= t[i - 1].offset || t[i].offset >= size) return {};
    }
    pieceBytes = std::max<std::size_t>(pieceBytes, 1);
    std::vector<std::size_t> cuts{0};
    linesBefore.push_back(0);
    // `before` holds the breaks that end before t[i].offset: each tally's
    // count, less an LF at its start that ends the CR before it.
    std::int64_t before = 0;
    std::size_t i = 0;
    const auto passTally = [&] {
        const std::size_t at = t[i].offset;
        before += std::int64_t(t[i].breaks) - (at > 0 && data[at] == '\n' && data[at - 1] == '\r' ? 1 : 0);
        ++i;
    };
    for (std::size_t want = pieceBytes; want < size; want += pieceBytes) {
        while (i < t.size() && t[i].offset < want) passTally();
        if (i == t.size()) break;
        const std::size_t at = t[i].offset;
        const std::size_t start = NextLineStart(data, size, at);
        if (start >= size) break;
        if (start <= cuts.back()) continue;
        // A line starts at `start`, so the lines before it are the breaks
        // before it.
        cuts.push_back(start);
        linesBefore.push_back(before + breaksBetween(data, at, start));
    }
    while (i < t.size()) passTally();
    cuts.push_back(size);
    linesBefore.push_back(before + (EndsWithBreak(data, size) ? 0 : 1));
    return cuts;
}

} // namespace

LineBreakStyle LineBuffer::adoptFile(std::unique_ptr<char[]> data, std::size_t size, SplitPlan plan)
{
    return adoptFile(std::move(data), size, BlockBreaks{}, plan);
}

LineBreakStyle LineBuffer::adoptFile(std::unique_ptr<char[]> data, std::size_t size, const BlockBreaks& counted,
                                     SplitPlan plan)
{
    constexpr std::size_t kSplitFrom = std::size_t(8) << 20;
    clear();
    Impl& m = *d;
    m.file = std::move(data);
    m.fileSize = size;
    const char* const base = m.file.get();
    const unsigned threads = plan.threads ? plan.threads : Cores();
    std::size_t pieceBytes = plan.pieceBytes;
    if (pieceBytes == 0) pieceBytes = size < kSplitFrom || threads < 2 ? size : (size + threads - 1) / threads;
    std::vector<std::int64_t> linesBefore;
    std::vector<std::size_t> cuts = cutsFromTallies(base, size, pieceBytes, counted, linesBefore);
    const bool fromTallies = cuts.size() > 2;
    if (!fromTallies) cuts = CutAtLineStarts(base, size, pieceBytes);

    BreaksSeen seen;
    try {
        if (fromTallies) {
            seen = m.loadPieces(cuts, threads, &linesBefore);
        } else if (cuts.size() > 2) {
            seen = m.loadPieces(cuts, threads);
        } else {
            seen = ScanLines(base, 0, size, [&](std::size_t off, std::size_t len) { m.appendFileLine(off, len); });
            if (EndsWithBreak(base, size)) m.appendFileLine(size, 0);
        }
    } catch (...) {
        clear();
        throw;
    }

    if (!m.chunks.empty()) m.chunks.back().entries.shrink_to_fit();
    m.reshaped();
    m.settle();
    checkAfter("adoptFile");
    if (seen.cr && !seen.lf) return LineBreakStyle::Cr;
    if (seen.lf && !seen.cr) return LineBreakStyle::Lf;
    return LineBreakStyle::CrLf;
}

std::string_view LineBuffer::fileBlock() const
{
    return d->file ? std::string_view(d->file.get(), d->fileSize) : std::string_view();
}

std::shared_ptr<const char[]> LineBuffer::sharedFileBlock() const { return d->file; }

std::string_view LineBuffer::fileRun(LineNo n, int max, int& lines) const
{
    const Impl& m = *d;
    lines = 0;
    if (n.v < 1 || n.v > m.count || max <= 0 || !m.file) return {};
    const char* f = m.file.get();
    Impl::Place p = m.locate(n.v - 1, ThreadCursor());
    std::size_t start = 0, end = 0;
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    const auto follows = [&](std::size_t off) {
        return (off == end + 1 && isBreak(f[end])) || (off == end + 2 && f[end] == '\r' && f[end + 1] == '\n');
    };
    while (lines < max && p.chunk < m.chunks.size()) {
        // A waiting chunk is one run as it stands, so a search passes it
        // without its entries being made.
        const Chunk& whole = m.chunks[p.chunk];
        if (m.waits(whole) && p.at == 0 && int(whole.size()) <= max - lines) {
            if (lines > 0 && !follows(whole.from)) return std::string_view(f + start, end - start);
            if (lines == 0) start = whole.from;
            end = m.waitingEnd(whole);
            lines += int(whole.size());
            ++p.chunk;
            continue;
        }
        const EntryList& ch = m.open(p.chunk);
        for (; p.at < ch.size() && lines < max; ++p.at) {
            const Entry e = ch[p.at];
            if (!inBlock(e)) return lines ? std::string_view(f + start, end - start) : std::string_view();
            const std::size_t off = offsetOf(e);
            if (lines > 0) {
                if (!follows(off)) return std::string_view(f + start, end - start);
            } else {
                start = off;
            }
            end = off + lengthOf(e);
            ++lines;
        }
        if (p.at == ch.size()) {
            ++p.chunk;
            p.at = 0;
        }
    }
    return lines ? std::string_view(f + start, end - start) : std::string_view();
}

std::size_t LineBuffer::memoryUsed() const
{
    const Impl& m = *d;
    std::size_t n = sizeof(Impl) + m.fileSize;
    n += m.chunks.capacity() * sizeof(Chunk);
    n += m.room.memoryUsed();
    for (const Chunk& c : m.chunks) {
        if (c.entries.owning()) n += c.entries.capacity() * sizeof(Entry);
    }
    n += m.index.memoryUsed();
    n += m.slots.capacity() * sizeof(Impl::Slot);
    for (const Impl::Slot& s : m.slots) {
        if (s.own.capacity() > std::string().capacity()) n += s.own.capacity() + 1;
    }
    n += m.freeSlots.capacity() * sizeof(std::size_t);
    n += m.packed.memoryUsed();
    return n;
}

bool LineBuffer::checkInvariant(std::string* why) const { return d->check(true, why); }

// Without `everyLine` only what O(chunks) can see: the chunk sizes and
// their kept totals, the changes' cursor.
bool LineBuffer::Impl::check(bool everyLine, std::string* why) const
{
    const Impl& m = *this;
    const auto broken = [&](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    const auto at = [](std::size_t c) { return " (chunk " + std::to_string(c) + ")"; };
    if (m.count < 0 || (m.count == 0) != m.chunks.empty()) {
        return broken("count " + std::to_string(m.count) + " with " + std::to_string(m.chunks.size()) + " chunks");
    }
    if (!m.indexed) return broken("running totals left behind");
    if (m.index.size() != m.chunks.size()) return broken("running totals of another chunk count");
    std::vector<char> slotUse(everyLine ? m.slots.size() : 0, 0); // 1 a line's, 2 free
    std::vector<PackedLines::Place> packedHeld;
    std::int64_t lines = 0;
    std::int64_t chars = 0;
    for (std::size_t c = 0; c < m.chunks.size(); ++c) {
        const Chunk& ch = m.chunks[c];
        if (ch.size() == 0 && m.count > 0) return broken("empty chunk" + at(c));
        if (ch.size() > kMaxChunk) return broken("chunk of " + std::to_string(ch.size()) + " lines" + at(c));
        const ChunkIndex::Totals t = m.index.before(c);
        if (t.lines != lines || t.chars != chars) return broken("running totals disagree" + at(c));
        if (m.edits.shape_ == m.shape && m.edits.chunk_ == c && m.edits.start_ != lines)
            return broken("the changes' cursor starts wrong" + at(c));
        lines += std::int64_t(ch.size());
        if (ch.stretch != kNoStretch &&
            (ch.stretch >= m.room.stretches() || ch.entries.data() != m.room.stretch(ch.stretch) ||
             ch.entries.capacity() != ch.size() || ch.entries.owning()))
            return broken("chunk of the load outside its room" + at(c));
        if (m.waits(ch)) {
            if (!m.file || ch.from > ch.to || ch.to > m.fileSize)
                return broken("waiting chunk outside the file block" + at(c));
            if (everyLine) {
                // Its lines as they will be made.
                std::int64_t found = 0, own = 0;
                ScanLines(m.file.get(), ch.from, ch.to, [&](std::size_t, std::size_t len) {
                    ++found;
                    own += std::int64_t(len) + 2;
                });
                if (ch.emptyLast) {
                    if (ch.to != m.fileSize || !EndsWithBreak(m.file.get(), m.fileSize))
                        return broken("waiting chunk with an empty last line not at a final break" + at(c));
                    ++found;
                    own += 2;
                }
                if (found != std::int64_t(ch.size()) || own != ch.chars)
                    return broken("waiting chunk of " + std::to_string(ch.size()) + " lines and " +
                                  std::to_string(ch.chars) + " characters holds " + std::to_string(found) +
                                  " and " + std::to_string(own) + at(c));
            }
            chars += ch.chars;
            continue;
        }
        if (!everyLine) {
            chars += ch.chars;
            continue;
        }
        // Plain pointers: this runs after every change of a small buffer in
        // unoptimised builds.
        char* const use = slotUse.data();
        std::int64_t own = 0;
        for (const Entry *p = ch.entries.data(), *end = p + ch.size(); p != end; ++p) {
            const Entry e = *p;
            if (isPacked(e)) {
                packedHeld.push_back(packedOf(e));
            } else if (isSlot(e)) {
                const std::size_t s = slotOf(e);
                if (s >= m.slots.size()) return broken("slot " + std::to_string(s) + " out of range" + at(c));
                if (use[s]) return broken("slot " + std::to_string(s) + " used twice" + at(c));
                use[s] = 1;
                const Impl::Slot& slot = m.slots[s];
                if (slot.ext && !m.inFile(slot.view())) return broken("slot outside the file block" + at(c));
            } else if (lengthOf(e) > 0 && (!m.file || offsetOf(e) + lengthOf(e) > m.fileSize)) {
                return broken("file line outside the file block" + at(c));
            }
            own += m.charsOf(e);
        }
        if (own != ch.chars) {
            return broken("chunk counts " + std::to_string(ch.chars) + " characters, its lines " +
                          std::to_string(own) + at(c));
        }
        chars += own;
    }
    if (lines != m.count) return broken("chunks hold " + std::to_string(lines) + " lines, count " +
                                        std::to_string(m.count));
    if (m.edits.shape_ == m.shape && m.edits.chunk_ >= m.chunks.size()) return broken("the changes' cursor past the chunks");
    if (m.freeSlots.size() > m.slots.size()) return broken("more free slots than slots");
    if (!everyLine) return true;
    for (const std::size_t s : m.freeSlots) {
        if (s >= m.slots.size()) return broken("free slot " + std::to_string(s) + " out of range");
        if (slotUse[s] == 1) return broken("free slot " + std::to_string(s) + " held by a line");
        if (slotUse[s] == 2) return broken("free slot " + std::to_string(s) + " listed twice");
        slotUse[s] = 2;
    }
    for (std::size_t s = 0; s < slotUse.size(); ++s) {
        if (!slotUse[s]) return broken("slot " + std::to_string(s) + " neither held nor free");
    }
    return m.packed.check(packedHeld, why);
}

void LineBuffer::checkAfter([[maybe_unused]] const char* change) const
{
#ifndef NDEBUG
    // Checking every line after every change of a big buffer would make
    // building it quadratic; past a few chunks the lines are left to the
    // callers of checkInvariant.
    constexpr int kEveryLineUpTo = 256;
    std::string why;
    if (!d->check(d->count <= kEveryLineUpTo, &why)) {
        std::fprintf(stderr, "line buffer broken after %s: %s\n", change, why.c_str());
        std::abort();
    }
#endif
}

} // namespace scrivelle
