// The bytes of lines that a change of many lines wrote (a Replace All over a
// whole script, a long paste, an indent of a big selection), one line after
// another in pages of 1 MiB, so that such a line costs its bytes and nothing
// more: no block of its own, no record of its own. A line of a page is named
// by its page, its offset and its length, which fit in one line entry.
//
// A page counts the lines it still holds and their bytes. A line that is
// written again leaves its bytes behind as dead room; a page that holds no
// line any more is given back at once, and once the dead room of all pages
// outweighs what they hold the
// owner moves the lines that are left into fresh pages (see needsCompacting).
// Pages never move, so a line's bytes stay where they are until it is
// released or the pages are compacted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

class PackedLines {
public:
    static constexpr std::size_t kPageBytes = std::size_t(1) << 20;
    // A longer line is kept on its own: a page would hold few of them.
    static constexpr std::size_t kLongest = std::size_t(1) << 16;
    static constexpr std::size_t kMaxPages = std::size_t(1) << 14;

    struct Place {
        std::uint32_t page = 0, offset = 0, length = 0;
    };

    // Copies the bytes (1 to kLongest of them, which may lie in a page
    // already) into the page being filled. False when they are too long or
    // every page number is taken; nothing changes then.
    bool add(std::string_view bytes, Place& out);
    // The line at `p` is no longer needed.
    void release(Place p);
    std::string_view view(Place p) const
    {
        return std::string_view(pages_[p.page].bytes.get() + p.offset, p.length);
    }

    // Whether the dead room of the pages outweighs the bytes they still hold
    // by enough that moving the lines left into fresh pages pays.
    bool needsCompacting() const;
    std::size_t liveBytes() const { return liveBytes_; }
    std::size_t memoryUsed() const;

    // Checks the pages' bookkeeping against the lines that hold them: `held`
    // lists every line's place. Returns false, with what is wrong in `why`,
    // at the first fault.
    bool check(const std::vector<Place>& held, std::string* why) const;

private:
    struct Page {
        std::unique_ptr<char[]> bytes; // null: given back, its number free
        std::size_t used = 0;          // bytes written from the start
        std::size_t lines = 0;         // lines it holds
        std::size_t live = 0;          // their bytes
    };
    std::vector<Page> pages_;
    std::vector<std::uint32_t> free_;
    std::uint32_t filling_ = 0; // the page being filled, unless given back
    std::size_t liveBytes_ = 0;
    std::size_t pagesHeld_ = 0;
};

} // namespace scrivelle
