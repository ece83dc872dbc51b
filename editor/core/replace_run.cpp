/*
 * Packs the texts of a run into memory, reads them back in order, and applies a finished run to
 * the document. Adding and reading are a pair: the reader finds page changes by repeating the test
 * that append made, so the two must change together. ReplaceRun then hands the whole run to the
 * document in one call.
 */
#include "replace_run.h"

#include "edits.h"

#include <algorithm>
#include <cstring>

namespace scrivelle {

void RunTexts::append(std::string_view t)
{
    if (pages_.empty() || pages_.back().room - pages_.back().size < t.size()) {
        const std::size_t room = std::max(kPageBytes, t.size());
        pages_.push_back({std::make_unique<char[]>(room), 0, room});
    }
    Page& p = pages_.back();
    // An empty view may have a null data pointer, which memcpy must not get even for zero bytes.
    if (!t.empty()) std::memcpy(p.bytes.get() + p.size, t.data(), t.size());
    p.size += t.size();
    lengths_.push_back(static_cast<std::uint32_t>(t.size()));
}

void RunTexts::add(std::string_view t)
{
    if (count_ == 0) {
        first_.assign(t);
    } else if (same_ && t != std::string_view(first_)) {
        // The first text that differs: from here on each is kept.
        same_ = false;
        const std::string first = std::move(first_);
        first_.clear();
        // Writes out the copies that count_ stood for, so lengths_[i] stays the length of text i:
        // after "a", "a", adding "b" gives lengths 1, 1, 1.
        for (std::size_t i = 0; i < count_; ++i) append(first);
    }
    if (!same_) append(t);
    ++count_;
}

std::size_t RunTexts::memoryUsed() const
{
    std::size_t n = first_.capacity() + lengths_.memoryUsed() + pages_.capacity() * sizeof(Page);
    for (const Page& p : pages_) n += p.room;
    return n;
}

// Call at most size() times; the view points into the RunTexts.
std::string_view RunTexts::Reader::next()
{
    if (t_.same_) {
        ++i_;
        return t_.first_;
    }
    const std::uint32_t n = t_.lengths_[i_++];
    // As the texts were added: one that did not fit after the last one
    // starts the next page.
    if (t_.pages_[page_].room - at_ < n) {
        ++page_;
        at_ = 0;
    }
    const std::string_view v(t_.pages_[page_].bytes.get() + at_, n);
    at_ += n;
    return v;
}

void ReplaceRun(EditorState& s, std::shared_ptr<const ReplaceRunData> run)
{
    const CommandEndCheck check(s);
    // Leaves before the undo group opens.
    if (!run || run->empty()) return;
    UndoGroup group(s);
    const Pos after =
        s.doc.replaceRun(EditInfo{UndoKind::ReplaceRun, SelectionMode::Normal, s.caret, s.anchor}, std::move(run));
    edits::CollapseTo(s, s.clampCaret(after));
}

} // namespace scrivelle
