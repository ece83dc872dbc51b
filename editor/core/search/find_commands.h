// Find, Replace, Replace All and Go to line as commands over the editor
// state. A long Find or Replace All runs in slices (FindRun, ReplaceAllRun),
// each a bounded amount of work, so that the window stays responsive while
// it runs and can stop it; the one-call forms below run them to the end.
//
// Every caret move of these commands is a keyboard caret move for undo: it
// ends the run of edits before it, as the caret keys do.
#pragma once

#include "core/editor_state.h"
#include "core/replace_run.h"
#include "search/matcher.h"
#include "search/scan.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scrivelle::search {

// How much a slice looks at: a few milliseconds of scanning.
inline constexpr std::size_t kSliceBytes = 8u << 20;

struct FoundMatch {
    LineNo line;
    Match match;
};

// The search text that the window starts with: the selection when it lies
// within one line, else the GML name at the caret, else `last`.
std::string InitialFindText(const EditorState& s, std::string_view last);

// A Find Next (or Find Previous) from the caret, wrapping around the end
// (the start) of the script once.
class FindRun {
public:
    FindRun(const EditorState& s, const Matcher& m, bool forward);
    // Scans on for about `budget` bytes; true once it has finished.
    bool step(const LineBuffer& lines, std::size_t budget = kSliceBytes);
    const std::optional<FoundMatch>& found() const { return found_; }
    bool wrapped() const { return wrapped_; }
    // How far it has come, 0 to 1.
    double progress() const;

private:
    const Matcher& m_;
    bool forward_;
    Pos caret_;
    std::size_t from_ = 0; // the offset that the scan starts from on caret_.line
    LineNo line_;
    std::size_t offset_ = 0;
    bool wrapped_ = false;
    bool done_ = false;
    std::optional<FoundMatch> found_;
    std::size_t bytes_ = 0;
    std::size_t total_ = 0;
};

// Makes the match the selection, caret at its end, and brings it into view.
void SelectMatch(EditorState& s, const FoundMatch& f);

// What Replace All replaces: every match in the script, or, when the
// selection spans more than one line, every match that lies within it (in
// column mode within its columns, in line mode within its whole lines).
class ReplaceAllRun {
public:
    ReplaceAllRun(const EditorState& s, const Matcher& m, std::string replacement);
    bool step(const LineBuffer& lines, std::size_t budget = kSliceBytes);
    double progress() const;
    std::size_t count() const { return run_->size(); }
    // The replacements found; ReplaceRun carries them out as one undo group.
    std::shared_ptr<ReplaceRunData> run() const { return run_; }

private:
    std::size_t low(const LineBuffer& lines, LineNo n) const;
    std::size_t high(const LineBuffer& lines, LineNo n) const;

    const Matcher& m_;
    std::string replacement_;
    SelectionMode mode_ = SelectionMode::Normal;
    bool whole_ = true;
    Pos begin_, end_;
    LineNo line_;
    std::size_t from_ = 0;
    bool done_ = false;
    std::shared_ptr<ReplaceRunData> run_ = std::make_shared<ReplaceRunData>();
    std::size_t bytes_ = 0;
    std::size_t total_ = 1;
};

// The one-call forms. FindNext selects the match it finds and tells
// whether it found one and whether it wrapped around.
struct FindOutcome {
    bool found = false;
    bool wrapped = false;
};
FindOutcome FindNext(EditorState& s, const Matcher& m, bool forward = true);
// When the selection is a match, replaces it (one undo group) and tells so.
bool ReplaceSelectedMatch(EditorState& s, const Matcher& m, std::string_view replacement);
// Replace: ReplaceSelectedMatch, then the next match is found.
bool ReplaceCurrent(EditorState& s, const Matcher& m, std::string_view replacement);
// Carries out what a ReplaceAllRun found, as one undo group, the caret
// after the last replacement.
void ApplyReplaceAll(EditorState& s, std::shared_ptr<const ReplaceRunData> run);
// Replace All as one undo group; returns how many it replaced.
std::size_t ReplaceAll(EditorState& s, const Matcher& m, std::string_view replacement);

// Go to line: the caret to column 1 of line n (of the last line for a number
// past it, of line 1 for one before it), no selection, the line in view.
void GoToLine(EditorState& s, long long n);

} // namespace scrivelle::search
