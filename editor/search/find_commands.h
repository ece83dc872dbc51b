// Find, Replace and Replace All as commands over the editor state. A long
// Find or Replace All runs in slices (FindRun, ReplaceAllRun), each bounded by
// a deadline, so that the window stays responsive while it runs and can stop
// it; the one-call forms below run them to the end.
//
// Every caret move of these commands is a keyboard caret move for undo: it
// ends the run of edits before it, as the caret keys do.
#pragma once

#include "core/editor_state.h"
#include "core/replace_run.h"
#include "search/deadline.h"
#include "search/match_walk.h"
#include "search/matcher.h"
#include "search/scan.h"
#include "search/search_range.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scrivelle::search {

// How much a slice looks at when no deadline ends it first.
inline constexpr std::size_t kSliceBytes = 8u << 20;

struct FoundMatch {
    LineNo line;
    Match match;
};

// The search text that the window starts with: the selection when it lies
// within one line, else the GML name at the caret, else `last`.
std::string InitialFindText(const EditorState& s, std::string_view last);

// A Find Next (or Find Previous) from the caret, wrapping around the end
// (the start) of the range once; a caret outside the range starts from the
// range's start (its end).
class FindRun {
public:
    FindRun(const EditorState& s, const Matcher& m, bool forward, SearchRange range = SearchRange::Whole());
    // The same from `start`, as from a caret there with no selection
    // (incremental search goes from where it began).
    FindRun(const EditorState& s, const Matcher& m, bool forward, SearchRange range, Pos start);
    // Scans on until the deadline passes or about `budget` bytes; true once
    // it has finished.
    bool step(const LineBuffer& lines, const Deadline& deadline = {}, std::size_t budget = kSliceBytes);
    const std::optional<FoundMatch>& found() const { return found_; }
    bool wrapped() const { return wrapped_; }
    // The line on which the pattern proved too costly, which ended the run.
    const std::optional<LineNo>& costlyLine() const { return costly_; }
    // How far it has come, 0 to 1.
    double progress() const;

private:
    // Where the first pass ends and the wrapped one starts, and the reverse.
    LineNo rangeFirst() const { return range_.firstLine(); }
    LineNo rangeLast(const LineBuffer& lines) const { return range_.lastLine(lines); }

    const Matcher& m_;
    bool forward_;
    SearchRange range_;
    Pos caret_;
    std::size_t from_ = 0; // the offset that the scan starts from on caret_.line
    BackwardStart at_;     // where the scan goes on (forward: line and offset `before` as `from`)
    bool wrapped_ = false;
    bool done_ = false;
    std::optional<FoundMatch> found_;
    std::optional<LineNo> costly_;
    std::size_t bytes_ = 0;
    std::size_t total_ = 0;
};

// Makes the match the selection, caret at its end, and brings it into view
// with a few lines around it.
void SelectMatch(EditorState& s, const FoundMatch& f);

// What Replace All replaces: every match inside the range.
class ReplaceAllRun {
public:
    ReplaceAllRun(const EditorState& s, const Matcher& m, std::string replacement, SearchRange range);
    // The range of a selection that spans more than one line, else the whole script.
    ReplaceAllRun(const EditorState& s, const Matcher& m, std::string replacement)
        : ReplaceAllRun(s, m, std::move(replacement), SearchRange::Default(s))
    {
    }
    bool step(const LineBuffer& lines, const Deadline& deadline = {}, std::size_t budget = kSliceBytes);
    double progress() const { return walk_.progress(); }
    std::size_t count() const { return run_->size(); }
    const std::optional<LineNo>& costlyLine() const { return walk_.costlyLine(); }
    // The replacements found; ReplaceRun carries them out as one undo group.
    std::shared_ptr<ReplaceRunData> run() const { return run_; }

private:
    const Matcher& m_;
    std::string replacement_;
    std::optional<std::string> fixed_; // the replacement's text when it is the same for every match
    MatchWalk walk_;
    std::shared_ptr<ReplaceRunData> run_ = std::make_shared<ReplaceRunData>();
};

// The one-call forms. FindNext selects the match it finds and tells
// whether it found one and whether it wrapped around.
struct FindOutcome {
    bool found = false;
    bool wrapped = false;
};
FindOutcome FindNext(EditorState& s, const Matcher& m, bool forward = true, SearchRange range = SearchRange::Whole());
// The current match: the selection when it is a match (of the range), or,
// with no selection, an empty match at the caret (Find selects an empty
// match as the caret alone).
std::optional<FoundMatch> CurrentMatch(const EditorState& s, const Matcher& m, SearchRange range = SearchRange::Whole());
// When there is a current match, replaces it (one undo group) and tells so.
bool ReplaceSelectedMatch(EditorState& s, const Matcher& m, std::string_view replacement,
                          SearchRange* range = nullptr);
// Replace: ReplaceSelectedMatch, then the next match is found (never the
// same place again: an empty match where the caret ends is passed over).
bool ReplaceCurrent(EditorState& s, const Matcher& m, std::string_view replacement);
// Carries out what a ReplaceAllRun found, as one undo group, the caret
// after the last replacement.
void ApplyReplaceAll(EditorState& s, std::shared_ptr<const ReplaceRunData> run);
// Replace All as one undo group; returns how many it replaced. Without a
// range, the selection when it spans more than one line, else the whole
// script.
std::size_t ReplaceAll(EditorState& s, const Matcher& m, std::string_view replacement);
std::size_t ReplaceAll(EditorState& s, const Matcher& m, std::string_view replacement, SearchRange range);

} // namespace scrivelle::search
