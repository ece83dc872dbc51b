// The lines that the syntax check reads: the editor's line buffer, or the
// bytes of a script file just as they were read, which the check from the
// command line splits into lines as it goes instead of building a line
// buffer's index of every line.
//
// The check reads lines in order, from wherever it was told to start; each
// reader keeps its own place, so that the pieces of a big script can be read
// on several threads at once (one reader a thread).
#pragma once

#include "core/line_buffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace scrivelle::gml {

class ScriptLines {
public:
    virtual ~ScriptLines() = default;

    // The number of lines; 0 for none.
    virtual int count() const = 0;
    // The text's size, in a unit of the kind's own, and the line at a place
    // of it (0 .. size()): what cuts a script into pieces of about one size.
    virtual std::int64_t size() const = 0;
    virtual LineNo lineAt(std::int64_t at) const = 0;

    class Reader {
    public:
        virtual ~Reader() = default;
        // Fills `out` with the bytes of up to `max` lines from line n on (at
        // most to the last line); returns how many it filled. The views stay
        // valid as long as the lines do.
        virtual int views(LineNo n, std::string_view* out, int max) = 0;
    };
    virtual std::unique_ptr<Reader> reader() const = 0;
};

// The editor's line buffer, which must not change while it is read; each
// reader keeps its place in a cursor of its own, so they read at once.
class BufferLines final : public ScriptLines {
public:
    explicit BufferLines(const LineBuffer& lines) : lines_(lines) {}
    int count() const override { return lines_.count(); }
    std::int64_t size() const override { return lines_.charsBefore(LineNo(lines_.count() + 1)); }
    LineNo lineAt(std::int64_t at) const override { return lines_.lineAtChar(at); }
    std::unique_ptr<Reader> reader() const override;

private:
    const LineBuffer& lines_;
};

// The bytes of a script file, split into lines as the script file format
// has it (CR LF, a lone CR and a lone LF each end a line; a break at the end
// is followed by one more, empty, line). Beside the bytes it keeps only
// where every 64 KiB or so a line starts and which line that is, so that
// its memory beyond the bytes stays small whatever the lines' length; a
// reader finds the lines between those places as it reads them. The size is
// in bytes.
class BlockLines final : public ScriptLines {
public:
    // Takes the block over. The lines are counted on up to `threads`
    // threads (0: one below 8 MB, else one a core, at most 8). Throws std::length_error for more
    // lines than an int counts.
    BlockLines(std::unique_ptr<char[]> data, std::size_t size, unsigned threads = 0);
    int count() const override { return count_; }
    std::int64_t size() const override { return static_cast<std::int64_t>(size_); }
    LineNo lineAt(std::int64_t at) const override;
    std::unique_ptr<Reader> reader() const override;

    // The line breaks in the block (a CR LF is one).
    std::uint64_t breaks() const { return breaks_; }

    // Bytes held beside the block, for measuring.
    std::size_t memoryUsed() const { return marks_.capacity() * sizeof(Mark); }

private:
    class BlockReader;
    struct Mark {
        std::size_t offset; // where a line starts
        LineNo line;        // which
    };
    // The mark at or before line n, and at or before byte offset `at`.
    const Mark& markForLine(LineNo n) const;
    const Mark& markForOffset(std::size_t at) const;

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    bool hasCr_ = false;
    int count_ = 0;
    std::uint64_t breaks_ = 0;
    std::vector<Mark> marks_; // in order, the first at offset 0
};

} // namespace scrivelle::gml
