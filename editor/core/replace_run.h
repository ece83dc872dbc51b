// A run of replacements made as one change: what Replace All records in the
// undo list. One record holds every replacement of the run, however many, so
// that one Undo takes the whole run back and the history's limit of records
// is never reached by it.
//
// Each replacement lies within one line of the text before the run; its new
// text may hold line breaks (LF), which become line breaks of the text.
#pragma once

#include "coords.h"
#include "editor_state.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

struct RunChange {
    int line = 1;              // the line, in the text before the run
    int offset = 0;            // where the replaced bytes begin in it (0-based)
    std::uint32_t oldLength = 0;
    std::uint32_t newLength = 0;
};

struct ReplaceRunData {
    // In the order of the text, not overlapping.
    std::vector<RunChange> changes;
    // The replaced bytes and the new texts, one after the other in the order
    // of `changes`.
    std::string oldTexts;
    std::string newTexts;

    void add(int line, int offset, std::string_view oldText, std::string_view newText)
    {
        changes.push_back({line, offset, static_cast<std::uint32_t>(oldText.size()),
                           static_cast<std::uint32_t>(newText.size())});
        oldTexts += oldText;
        newTexts += newText;
    }
    std::size_t size() const { return changes.size(); }
    std::size_t memoryUsed() const
    {
        return changes.capacity() * sizeof(RunChange) + oldTexts.capacity() + newTexts.capacity();
    }
};

// Carries the run out as one undo group of one record; the caret ends just
// after the last new text with no selection. A run without changes does
// nothing.
void ReplaceRun(EditorState& s, std::shared_ptr<const ReplaceRunData> run);

} // namespace scrivelle
