// What Find looks for: a compiled search text with its options, matched
// against one line of the script at a time. A match never reaches past the
// line it starts in.
//
// Plain text compares byte for byte, or with "Match case" off with the
// letters A to Z and a to z alike. Regular expressions are PCRE2's, with the
// syntax of Perl, compiled with its JIT where the machine has one, and each
// match attempt is bounded, so that a pattern that backtracks without end
// reports itself instead of hanging the window. "Whole word" takes only the
// matches that have no letter, digit or underscore right before or after
// them (the characters of GML names).
#pragma once

#include "vocabulary/gml_chars.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scrivelle::search {

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false;
};

// A match in a line: where it begins (0-based) and how many bytes it takes.
struct Match {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const Match&) const = default;
};

// A letter, digit or underscore.
inline bool IsNameChar(unsigned char c) { return gml::IsNameChar(c); }

class Matcher {
public:
    // Compiles the search text; error() tells what is wrong with a text
    // that cannot be searched for (an empty one, a pattern that does not
    // compile).
    Matcher(std::string_view text, SearchOptions options);
    ~Matcher();
    Matcher(Matcher&&) noexcept;
    Matcher& operator=(Matcher&&) noexcept;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& text() const { return text_; }
    const SearchOptions& options() const { return options_; }

    // The first match in `line` that begins at `from` or later. An empty
    // match is a match too; the caller moves past it.
    std::optional<Match> next(std::string_view line, std::size_t from) const;
    // The last match in `line` that begins before `before`.
    std::optional<Match> previous(std::string_view line, std::size_t before) const;

    // Set once a match attempt ran into the bound on its work; the searches
    // since then found nothing where that happened.
    bool overLimit() const { return overLimit_; }

    // Plain text only: the search text and whether it compares letters
    // without their case; the scan over many lines at once uses it.
    bool plain() const { return !options_.regex; }
    // For a regular expression, one or two bytes (the two cases of a letter)
    // of which every match holds at least one, or none when the pattern
    // names no such byte. A line without them holds no match.
    std::string requiredBytes() const { return required_; }
    // For a regular expression that behaves the same on a run of lines
    // joined by their line breaks as on each line alone (as far as finding
    // whether a line has a match goes): the start of the first match in
    // `piece` from `from` on, in that joined form. A line that holds a match
    // holds one at or after that start, so the lines before it hold none.
    // Nothing when the pattern is not of that kind.
    enum : long long { kNoBlockMatch = -1, kBlockUnknown = -2 };
    bool searchesRuns() const { return blockCode_ != nullptr; }
    long long findInRun(std::string_view piece, std::size_t from) const;

    // The replacement for match m of `line`: in plain mode `replacement` as
    // it is; for a regular expression with $1..$9 and ${name} (also ${10})
    // the groups of the match, $$ a dollar, and \n, \t, \\ a line break (LF),
    // a tab and a backslash. A group that did not take part gives nothing.
    std::string expand(std::string_view line, Match m, std::string_view replacement) const;

    // Whether the bytes around a match in `line` allow it under "Whole word".
    static bool WholeWordAt(std::string_view line, Match m);

private:
    std::optional<Match> nextRaw(std::string_view line, std::size_t from) const;

    struct Regex;
    struct BlockCode;
    std::string text_;
    SearchOptions options_;
    std::string error_;
    std::string required_;
    std::unique_ptr<Regex> re_;
    std::unique_ptr<BlockCode> blockCode_;
    mutable bool overLimit_ = false;
};

// The first place at or after `from` in `hay` where `needle` occurs, letters
// compared without case when `foldCase`; npos when there is none. Scans 16
// bytes at a time.
std::size_t FindBytes(std::string_view hay, std::string_view needle, bool foldCase, std::size_t from = 0);

} // namespace scrivelle::search
