// A run of replacements made as one change: what Replace All records in the
// undo list. One record holds every replacement of the run, however many, so
// that one Undo takes the whole run back and the history's limit of records
// is never reached by it.
//
// Each replacement lies within one line of the text before the run; its new
// text may hold line breaks (LF), which become line breaks of the text.
//
// A run of a million replacements is kept small: where they lie takes two
// numbers each, in arrays that grow a page at a time (no copy of what is
// there already), and a text that is the same for every replacement (the
// search text matched with its case, a replacement without groups) is kept
// once.
#pragma once

#include "coords.h"
#include "editor_state.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

static_assert(sizeof(LineNo) == sizeof(int) && sizeof(ColNo) == sizeof(int));

// Values appended one after the other, kept in pages of a fixed size.
template <class T>
class PagedArray {
public:
    static constexpr std::size_t kPage = 16384;
    void push_back(T v)
    {
        if (size_ % kPage == 0) pages_.push_back(std::make_unique<T[]>(kPage));
        pages_.back()[size_ % kPage] = v;
        ++size_;
    }
    T operator[](std::size_t i) const { return pages_[i / kPage][i % kPage]; }
    std::size_t size() const { return size_; }
    std::size_t memoryUsed() const { return pages_.size() * kPage * sizeof(T) + pages_.capacity() * sizeof(void*); }

private:
    std::vector<std::unique_ptr<T[]>> pages_;
    std::size_t size_ = 0;
};

// One text for each replacement of a run, in order: a single copy while
// every text is the same, else their bytes one after the other.
class RunTexts {
public:
    void add(std::string_view t);
    std::size_t size() const { return count_; }
    std::uint32_t length(std::size_t i) const { return same_ ? static_cast<std::uint32_t>(first_.size()) : lengths_[i]; }
    std::size_t memoryUsed() const;

    // Reads the texts in order.
    class Reader {
    public:
        explicit Reader(const RunTexts& t) : t_(t) {}
        // The text of the next replacement.
        std::string_view next();

    private:
        const RunTexts& t_;
        std::size_t i_ = 0, page_ = 0, at_ = 0;
    };

private:
    void append(std::string_view t);

    static constexpr std::size_t kPageBytes = 1u << 20;
    std::string first_;
    bool same_ = true;
    std::size_t count_ = 0;
    // Once the texts differ: each text lies whole in one page (a text longer
    // than a page has a page of its own), in order.
    struct Page {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0, room = 0;
    };
    std::vector<Page> pages_;
    PagedArray<std::uint32_t> lengths_;
};

struct ReplaceRunData {
    // Adds the next replacement: in the order of the text, not overlapping.
    void add(LineNo line, ColNo col, std::string_view oldText, std::string_view newText)
    {
        lines.push_back(line);
        cols.push_back(col);
        oldTexts.add(oldText);
        newTexts.add(newText);
    }
    std::size_t size() const { return lines.size(); }
    bool empty() const { return lines.size() == 0; }
    std::size_t memoryUsed() const
    {
        return lines.memoryUsed() + cols.memoryUsed() + oldTexts.memoryUsed() + newTexts.memoryUsed();
    }

    // Replacement i: its line in the text before the run, the column where
    // the replaced bytes begin in it, and the bytes it took and put. A line
    // and a column are an int each, so where a replacement lies takes eight
    // bytes.
    PagedArray<LineNo> lines;
    PagedArray<ColNo> cols;
    RunTexts oldTexts;
    RunTexts newTexts;
};

// Where each line that a run changed lay in the loaded file's block before
// the run, in the order of the run's lines: its offset there plus one, 0 for
// a line that was no view of the block. Taking the run back makes such a
// line a view of the block again instead of a copy of what it held, so that
// an Undo gives back the memory the run took.
struct RunBlockPlaces {
    PagedArray<std::uint64_t> offsets;
};

// Carries the run out as one undo group of one record; the caret ends just
// after the last new text with no selection. A run without changes does
// nothing.
void ReplaceRun(EditorState& s, std::shared_ptr<const ReplaceRunData> run);

} // namespace scrivelle
