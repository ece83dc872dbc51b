// The line buffer: the script as an ordered list of lines of raw bytes.
//
// A line never holds CR or LF; every other byte (NUL and tab included) is
// kept as it is. The empty buffer (no lines) differs from a buffer of one
// empty line. Each line also carries one byte of line-end state, which only
// the highlighter reads and writes.
//
// Large scripts: the bytes of a loaded file stay in one block and lines refer
// into it; a line that is edited moves to storage of its own (shared pages
// for the lines of a change of many lines, see Packing). Line entries are
// kept in chunks, so that inserting or removing lines costs the size of one
// chunk, not of the whole script, and running totals over the chunks find a
// line, or the line of a character index, in O(log chunks).
//
// Reads are const and change nothing anyone can see: several threads may
// read one buffer at once while nothing changes it. A reader that looks up
// many lines one by one passes a LineCursor of its own, so that each lookup
// near its last one costs O(1); a lookup without one goes through the
// calling thread's cursor, so that on each thread single lookups near one
// another, or near the buffer's last change, cost O(1) too. Any other lookup
// searches the running totals, in O(log chunks).
#pragma once

#include "coords.h"
#include "line_cursor.h"
#include "line_scan.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

enum class LineBreakStyle { CrLf, Lf, Cr };

// How LineBuffer::adoptFile shares the scan of a big block out between
// threads: pieces of at least `pieceBytes` bytes, cut where lines start, on
// up to `threads` threads. The result is the same whatever the plan.
struct SplitPlan {
    std::size_t pieceBytes = 0; // 0: one piece below 8 MB, else one a core
    unsigned threads = 0;       // 0: as many as the machine has cores
};

inline constexpr std::uint8_t kStateUnknown = 0xFF;

class LineBuffer {
public:
    LineBuffer();
    ~LineBuffer();
    // A buffer moved from by construction may only be destroyed or assigned
    // to; one moved from by assignment holds the other's former lines.
    LineBuffer(LineBuffer&&) noexcept;
    LineBuffer& operator=(LineBuffer&&) noexcept;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // Number of lines; 0 for the empty buffer.
    int count() const;
    bool empty() const { return count() == 0; }
    LineNo last() const { return LineNo(count()); }

    // The bytes of line n (1 .. count()). The view stays valid until the
    // next change of the buffer.
    std::string_view text(LineNo n) const;
    std::string_view text(LineNo n, LineCursor& at) const;
    int length(LineNo n) const { return static_cast<int>(text(n).size()); }
    int length(LineNo n, LineCursor& at) const { return static_cast<int>(text(n, at).size()); }

    // Replaces the bytes of line n.
    void set(LineNo n, std::string_view bytes);
    // Inserts a line so that it becomes line n (1 .. count() + 1).
    void insert(LineNo n, std::string_view bytes);
    // Removes `howMany` lines starting at line n.
    void erase(LineNo n, int howMany = 1);
    // Removes every line.
    void clear();

    // One change of many lines (a Replace All, a long paste, an indent of a
    // big selection) runs while a Packing of the buffer lives: the lines it
    // writes from the 17th on have their bytes put one after another in
    // pages of their own, so that each costs its bytes and little more, and
    // the first ones, as a change of a few lines writes, a block each. When
    // the outermost Packing ends and the pages hold more dead room (bytes of
    // lines written again since) than lines, the lines left move into fresh
    // pages; views of lines then go as after any change.
    class Packing {
    public:
        explicit Packing(LineBuffer& lines);
        ~Packing();
        Packing(const Packing&) = delete;
        Packing& operator=(const Packing&) = delete;

    private:
        LineBuffer& lines_;
    };

    // The character index of the start of line n (1 .. count() + 1): the
    // sum of length + 2 over lines 1 .. n - 1, every line break counting as
    // the two characters CR LF.
    std::int64_t charsBefore(LineNo n) const;
    std::int64_t charsBefore(LineNo n, LineCursor& at) const;
    // The line whose characters, its break's two included, hold the
    // character index: the line k with charsBefore(k) <= index <
    // charsBefore(k + 1). A negative index gives line 1, an index at or past
    // charsBefore(count() + 1) gives count() + 1 (1 in the empty buffer).
    LineNo lineAtChar(std::int64_t index) const;
    // The same, leaving `at` at the chunk of the line found (when it is one
    // of the buffer's).
    LineNo lineAtChar(std::int64_t index, LineCursor& at) const;

    // Line-end state of line n, set by the highlighter. Lines that are new or
    // whose bytes changed read kStateUnknown until the highlighter sets it.
    std::uint8_t state(LineNo n) const;
    std::uint8_t state(LineNo n, LineCursor& at) const;
    void setState(LineNo n, std::uint8_t state);

    // Replaces the whole content by the lines of `data` (the bytes of a
    // script file, split as the script file format says). Returns the line
    // break style that the data uses. The buffer takes the block over.
    // Throws std::length_error, leaving the buffer empty, for more lines
    // than an int counts.
    LineBreakStyle adoptFile(std::unique_ptr<char[]> data, std::size_t size, SplitPlan plan = {});
    // The same, with the breaks that the read of the block counted as it
    // went, so that the lines are found in one pass over the block instead
    // of two. The lines are the same as without; counts that do not describe
    // the block leave it to be scanned as without.
    LineBreakStyle adoptFile(std::unique_ptr<char[]> data, std::size_t size, const BlockBreaks& counted,
                             SplitPlan plan = {});

    // Calls f(std::string_view) for each line from line `from` in order; the
    // fast way to walk many lines. f must not change the buffer.
    template <class F> void forEach(LineNo from, F&& f) const {
        std::string_view batch[256];
        LineCursor at;
        for (int n = from.v < 1 ? 1 : from.v; n <= count();) {
            const int got = views(LineNo(n), batch, 256, at);
            for (int i = 0; i < got; ++i) f(batch[i]);
            n += got;
        }
    }

    // The nearest line from `from` upward to line 1 whose bytes satisfy
    // pred(std::string_view), or line 0 when none does; the fast way to look
    // upward over many lines. pred must not change the buffer.
    template <class P> LineNo findUpward(LineNo from, P&& pred) const {
        std::string_view batch[256];
        LineCursor at;
        for (int last = from.v < count() ? from.v : count(); last >= 1;) {
            const int first = last - 255 > 1 ? last - 255 : 1;
            const int got = views(LineNo(first), batch, last - first + 1, at);
            for (int i = got - 1; i >= 0; --i)
                if (pred(batch[i])) return LineNo(first + i);
            last = first - 1;
        }
        return LineNo(0);
    }

    // Fills `out` with the bytes of up to `max` lines from line n on (at
    // most to the end of the buffer); returns how many it filled. `at` is
    // left where the last of them lies.
    int views(LineNo n, std::string_view* out, int max) const;
    int views(LineNo n, std::string_view* out, int max, LineCursor& at) const;

    // The block taken over by adoptFile (empty when there is none). Lines
    // that were not edited are views into it, so a writer can pass long runs
    // of them on in one piece.
    std::string_view fileBlock() const;
    // The longest run of lines from line n on, at most `max`, whose bytes lie
    // in the file block one after the other, each parted from the next by
    // one line break (CR LF, CR or LF) and nothing else: the bytes from the
    // start of line n to the end of the run's last line, its line breaks
    // included, so that a search can scan many lines in one piece. `lines`
    // is set to the number of lines in the run (0 when line n is not in the
    // block). Costs O(lines in the run).
    std::string_view fileRun(LineNo n, int max, int& lines) const;
    // The same block, owned jointly: it stays valid for its holder after the
    // buffer has let it go (a load, every line erased, the buffer's end), so
    // another thread may read it while this one edits.
    std::shared_ptr<const char[]> sharedFileBlock() const;

    // Bytes held for the buffer's own use, for measuring.
    std::size_t memoryUsed() const;

    // Checks the buffer's inner bookkeeping: chunk sizes add up to the line
    // count, no chunk is empty or too big, the kept totals (characters per
    // chunk, the running totals, where the last change looked) agree with
    // the lines, a chunk that waits for its entries lies in the load's room,
    // every edited-line slot belongs to exactly one line or is free, and
    // file lines lie inside the file block. Returns false, with what is
    // wrong in `why` when given, at the first fault. Costs O(lines); every
    // change of the buffer calls it in builds without NDEBUG.
    bool checkInvariant(std::string* why = nullptr) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    void checkAfter(const char* change) const;
};

} // namespace scrivelle
