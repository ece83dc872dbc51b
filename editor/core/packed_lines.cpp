/*
 * Stores lines by appending them to the page being filled and keeps count of what each page still
 * holds. Room inside a page is not used again line by line: release only lowers the counts, and
 * the last line to go frees the page's block and puts its number on free_, where add looks first.
 * The totals liveBytes_ and pagesHeld_ must change together with the page counts, because
 * needsCompacting gets the dead room from them; check recomputes them all.
 */
#include "packed_lines.h"

#include <algorithm>
#include <cstring>

namespace scrivelle {

bool PackedLines::add(std::string_view bytes, Place& out)
{
    if (bytes.empty() || bytes.size() > kLongest) return false;
    // The empty test comes first because filling_ is 0 before there is a page 0. With 1,048,000
    // bytes used, a line of 600 would end past 1,048,576, so it opens a new page and the last 576
    // bytes stay unused.
    if (pages_.empty() || !pages_[filling_].bytes || pages_[filling_].used + bytes.size() > kPageBytes) {
        // The page being filled, if any, holds lines, so it stays; a new one
        // is opened.
        std::uint32_t next;
        if (!free_.empty()) {
            next = free_.back();
            free_.pop_back();
        } else if (pages_.size() < kMaxPages) {
            next = static_cast<std::uint32_t>(pages_.size());
            pages_.emplace_back();
        } else {
            return false;
        }
        // Taken only after emplace_back, which may move the Page records; the byte blocks stay
        // where they are.
        Page& fresh = pages_[next];
        fresh.bytes.reset(new char[kPageBytes]);
        fresh.used = fresh.lines = fresh.live = 0;
        ++pagesHeld_;
        filling_ = next;
    }
    Page& page = pages_[filling_];
    // The bytes may lie in a page, this one included, but never in the part
    // not yet written.
    std::memcpy(page.bytes.get() + page.used, bytes.data(), bytes.size());
    out = {filling_, static_cast<std::uint32_t>(page.used), static_cast<std::uint32_t>(bytes.size())};
    page.used += bytes.size();
    ++page.lines;
    page.live += bytes.size();
    liveBytes_ += bytes.size();
    return true;
}

// Each place from add may be released only once: a second release would wrap the unsigned counts
// or hit a page already given back. filling_ may still name the freed page; add notices its null
// block and opens another.
void PackedLines::release(Place p)
{
    Page& page = pages_[p.page];
    --page.lines;
    page.live -= p.length;
    liveBytes_ -= p.length;
    if (page.lines > 0) return;
    page.bytes.reset();
    page.used = 0;
    free_.push_back(p.page);
    --pagesHeld_;
}

bool PackedLines::needsCompacting() const
{
    constexpr std::size_t kWorthIt = std::size_t(16) << 20;
    // Counts unwritten room as dead too. With 40 pages and 15 MiB live, 25 MiB are dead and both
    // tests pass; with 10 pages and 1 MiB live, the 9 MiB stay below the 16 MiB floor.
    const std::size_t dead = pagesHeld_ * kPageBytes - liveBytes_;
    return dead > kWorthIt && dead > liveBytes_;
}

std::size_t PackedLines::memoryUsed() const
{
    return pagesHeld_ * kPageBytes + pages_.capacity() * sizeof(Page) + free_.capacity() * sizeof(std::uint32_t);
}

bool PackedLines::check(const std::vector<Place>& held, std::string* why) const
{
    const auto broken = [&](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    std::vector<std::size_t> lines(pages_.size(), 0), live(pages_.size(), 0);
    for (const Place& p : held) {
        if (p.page >= pages_.size() || !pages_[p.page].bytes)
            return broken("packed line in page " + std::to_string(p.page) + ", which is not held");
        // Widened before adding, so a bad offset cannot wrap round and pass.
        if (p.length == 0 || std::size_t(p.offset) + p.length > pages_[p.page].used)
            return broken("packed line outside what page " + std::to_string(p.page) + " holds");
        ++lines[p.page];
        live[p.page] += p.length;
    }
    std::vector<Place> sorted = held;
    std::sort(sorted.begin(), sorted.end(),
              [](const Place& a, const Place& b) { return a.page != b.page ? a.page < b.page : a.offset < b.offset; });
    // No length is 0 here, so in offset order an overlap always shows between two neighbours.
    // Lines that merely touch pass: offset 0 with length 5, then offset 5.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Place &a = sorted[i - 1], &b = sorted[i];
        if (a.page == b.page && std::size_t(a.offset) + a.length > b.offset)
            return broken("two packed lines share bytes in page " + std::to_string(a.page));
    }
    std::size_t total = 0, pages = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const Page& page = pages_[i];
        if (!page.bytes) {
            if (std::count(free_.begin(), free_.end(), std::uint32_t(i)) != 1)
                return broken("given-back page " + std::to_string(i) + " not listed free once");
            continue;
        }
        ++pages;
        if (page.lines != lines[i] || page.live != live[i])
            return broken("page " + std::to_string(i) + " counts " + std::to_string(page.lines) + " lines of " +
                          std::to_string(page.live) + " bytes, its lines " + std::to_string(lines[i]) + " of " +
                          std::to_string(live[i]));
        if (page.used > kPageBytes) return broken("page " + std::to_string(i) + " overfull");
        // release gives a page back with its last line, so a held page always has one.
        if (page.lines == 0) return broken("empty page " + std::to_string(i) + " kept");
        total += page.live;
    }
    // Each given-back page was found once above, so a wrong size means free_ holds extra numbers.
    if (free_.size() + pages != pages_.size()) return broken("free page list of the wrong size");
    if (pages != pagesHeld_) return broken("pages held miscounted");
    if (total != liveBytes_) return broken("packed bytes miscounted");
    return true;
}

} // namespace scrivelle
