// The line buffer: the script as an ordered list of lines of raw bytes.
//
// A line never holds CR or LF; every other byte (NUL and tab included) is
// kept as it is. The empty buffer (no lines) differs from a buffer of one
// empty line. Each line also carries one byte of line-end state, which only
// the highlighter reads and writes.
//
// Large scripts: the bytes of a loaded file stay in one block and lines refer
// into it; a line that is edited moves to storage of its own. Line entries are
// kept in chunks, so that inserting or removing lines costs the size of one
// chunk, not of the whole script.
#pragma once

#include "coords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

enum class LineBreakStyle { CrLf, Lf, Cr };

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
    int length(LineNo n) const { return static_cast<int>(text(n).size()); }

    // Replaces the bytes of line n.
    void set(LineNo n, std::string_view bytes);
    // Inserts a line so that it becomes line n (1 .. count() + 1).
    void insert(LineNo n, std::string_view bytes);
    // Removes `howMany` lines starting at line n.
    void erase(LineNo n, int howMany = 1);
    // Removes every line.
    void clear();

    // Line-end state of line n, set by the highlighter. Lines that are new or
    // whose bytes changed read kStateUnknown until the highlighter sets it.
    std::uint8_t state(LineNo n) const;
    void setState(LineNo n, std::uint8_t state);

    // Replaces the whole content by the lines of `data` (the bytes of a
    // script file, split as the script file format says). Returns the line
    // break style that the data uses. The buffer takes the block over.
    LineBreakStyle adoptFile(std::unique_ptr<char[]> data, std::size_t size);

    // Calls f(std::string_view) for each line from line `from` in order; the
    // fast way to walk many lines. f must not change the buffer.
    template <class F> void forEach(LineNo from, F&& f) const {
        std::string_view batch[256];
        for (int n = from.v < 1 ? 1 : from.v; n <= count();) {
            const int got = views(LineNo(n), batch, 256);
            for (int i = 0; i < got; ++i) f(batch[i]);
            n += got;
        }
    }

    // Fills `out` with the bytes of up to `max` lines from line n on (at
    // most to the end of the buffer); returns how many it filled.
    int views(LineNo n, std::string_view* out, int max) const;

    // The block taken over by adoptFile (empty when there is none). Lines
    // that were not edited are views into it, so a writer can pass long runs
    // of them on in one piece.
    std::string_view fileBlock() const;
    // The same block, owned jointly: it stays valid for its holder after the
    // buffer has let it go (a load, every line erased, the buffer's end), so
    // another thread may read it while this one edits.
    std::shared_ptr<const char[]> sharedFileBlock() const;

    // Bytes held for the buffer's own use, for measuring.
    std::size_t memoryUsed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace scrivelle
