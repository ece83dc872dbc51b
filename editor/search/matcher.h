// What Find looks for: a compiled search text with its options, matched
// against one line of the script at a time. A match never reaches past the
// line it starts in.
//
// Plain text compares byte for byte, or with "Match case" off with the
// letters of the script's code page (Windows-1252: A to Z, and the accented
// letters such as é and É) alike. Regular expressions are PCRE2's, with the
// syntax of Perl, compiled with its JIT where the machine has one; their case
// folding knows the same letters. "Whole word" takes only the matches that
// have no letter, digit or underscore right before or after them (the
// characters of GML names).
//
// The work on one line is bounded twice over. Each place a regular
// expression is tried at has a bound on its backtracking, low enough that a
// pattern that backtracks without end gives up within a fraction of a
// millisecond there: the line is then "too costly" and the search says so
// rather than spend seconds on it. And a long line is tried a stretch of
// places at a time, the stretch sized by how long the last one took, so that
// a search can stop between stretches when its time is up and go on later
// from there.
#pragma once

#include "search/deadline.h"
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

// The other case of a letter of Windows-1252 (é for É, É for é, a for A),
// or the byte itself for every other byte.
unsigned char OtherCase(unsigned char c);

// What a search of one line came to.
struct LineSearch {
    enum Kind {
        Found,     // `match`
        None,      // no match from where it started to the line's end
        Paused,    // the deadline passed: go on from offset `resume`
        TooCostly, // the pattern backtracked past its bound on this line
    } kind = None;
    Match match;
    std::size_t resume = 0;
};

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
    // match is a match too; the caller moves past it. Searches until the
    // deadline passes, then pauses (never before it has tried at least one
    // place).
    LineSearch search(std::string_view line, std::size_t from, const Deadline& deadline) const;

    // The same, to the end of the line: a line too costly for the pattern
    // gives no match (and sets overLimit()).
    std::optional<Match> next(std::string_view line, std::size_t from) const;
    // The last match in `line` that begins before `before`.
    std::optional<Match> previous(std::string_view line, std::size_t before) const;

    // Set once a search without a deadline ran into the bound on its work;
    // it found nothing where that happened.
    bool overLimit() const { return overLimit_; }

    // Plain text only: the search text and whether it compares letters
    // without their case; the scan over many lines at once uses it.
    bool plain() const { return !options_.regex; }
    // For a regular expression, one or two bytes (the two cases of a letter)
    // of which every match holds at least one, or none when the pattern
    // names no such byte. A line without them holds no match.
    const std::string& requiredBytes() const { return required_; }
    // For a regular expression that behaves the same on a run of lines
    // joined by their line breaks as on each line alone (as far as finding
    // whether a line has a match goes): the start of the first match in
    // `piece` from `from` on, in that joined form. A line that holds a match
    // holds one at or after that start, so the lines before it hold none.
    // Nothing when the pattern is not of that kind.
    bool searchesRuns() const { return blockCode_ != nullptr; }
    struct RunSearch {
        enum Kind {
            Found,   // a match starts at `at`
            None,    // none from `from` to the piece's end
            Paused,  // the deadline passed: go on from `at`
            Unknown, // the joined form gave up (its bound): search the lines from `at` one by one
        } kind = None;
        std::size_t at = 0;
    };
    RunSearch findInRun(std::string_view piece, std::size_t from, const Deadline& deadline = {}) const;

    // The replacement for match m of `line`: in plain mode `replacement` as
    // it is; for a regular expression with $1..$9 and ${name} (also ${10})
    // the groups of the match, $$ a dollar, and \n, \r, \t, \\ a line break
    // (LF), a carriage return (which breaks the line too; \r\n is one
    // break), a tab and a backslash. A group that did not take part gives
    // nothing.
    std::string expand(std::string_view line, Match m, std::string_view replacement) const;
    // Whether expand gives `replacement`'s own expansion for every match,
    // whatever the match: plain mode, or a replacement without groups.
    bool fixedReplacement(std::string_view replacement) const;

    // Whether the bytes around a match in `line` allow it under "Whole word".
    static bool WholeWordAt(std::string_view line, Match m);

private:
    struct Regex;
    struct BlockCode;
    // One try of a compiled pattern over [from, end of subject), starting
    // only at places before `startLimit`: PCRE2's result code.
    int tryAt(const void* code, void* data, std::string_view subject, std::size_t from, std::size_t startLimit) const;
    // The first raw match (Whole word not yet applied) of a compiled pattern.
    LineSearch searchCode(const void* code, void* data, std::string_view subject, std::size_t from,
                          const Deadline& deadline) const;

    std::string text_;
    SearchOptions options_;
    std::string error_;
    std::string required_;
    std::unique_ptr<Regex> re_;
    std::unique_ptr<BlockCode> blockCode_;
    mutable bool overLimit_ = false;
    mutable std::size_t stretch_ = 64; // places tried in one go on a long line
};

// The first place at or after `from` in `hay` where `needle` occurs, letters
// compared without case when `foldCase`; npos when there is none. Scans 16
// bytes at a time.
std::size_t FindBytes(std::string_view hay, std::string_view needle, bool foldCase, std::size_t from = 0);

} // namespace scrivelle::search
