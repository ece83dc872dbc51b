// The syntax check of a GML script as Game Maker 8 reads it: the first error
// of each script section ("#define" lines part the sections), with its line,
// column and a short message.
//
// The grammar is Game Maker 8's, read generously: wherever the language
// leaves a case open the check accepts it, since a false alarm on a script
// that the game runs is worse than a missed error. Semicolons are optional
// everywhere; "=" also compares inside expressions; unknown names and calls
// of unknown functions are never errors (scripts call each other by name).
//
// The check is a pushdown machine over the tokens, with its own stack, so it
// can stop after any token and go on later: the editor runs it in slices in
// idle time. It reads the line buffer in place; the buffer must not change
// while a check is under way (start a new one after a change). Its memory
// is its stack, bounded by kMostDepth; a section nested deeper than that is
// an error ("nested too deeply") where the limit is reached.
//
// Where an error shows: at the token at fault; but where something was
// expected (a value, a closing parenthesis, a statement) and the token that
// shows it is missing stands on a later line or is the section's end, just
// after the last token before it, where the missing part belongs. When that
// end is reached inside a comment never closed, or a string is never
// closed, the error names that cause and stands where it opens.
#pragma once

#include "gml_lexer.h"
#include "script_lines.h"
#include "syntax_error.h"

#include "core/line_buffer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace scrivelle::gml {

class SyntaxCheck {
public:
    static constexpr std::size_t kMostDepth = 100000;
    static constexpr int kMostArguments = 16;

    // Checks the buffer, which must outlive the check.
    explicit SyntaxCheck(const LineBuffer& lines);
    explicit SyntaxCheck(const ScriptLines& lines);

    // Works through up to `maxTokens` tokens; true while work remains.
    bool work(std::int64_t maxTokens);
    // Works for about `budget`; true while work remains.
    bool workFor(std::chrono::nanoseconds budget);
    bool done() const { return done_; }

    // The errors found so far, in the order of the text.
    const std::vector<SyntaxError>& errors() const { return errors_; }

    // One open construct: its kind, how far it has come, and where it began.
    struct Frame {
        std::uint8_t kind;
        std::uint8_t phase;
        std::uint8_t flags;
        std::uint8_t count;
        LineNo line;  // where it began; 0 for an expression, whose start no message names
        ColNo col;
    };

    // Where a check stands between two lines, to go on from there.
    struct Resume {
        LexerState lexer;
        std::vector<Frame> stack;
        Token prev;
        Place lastEnd;
        int switches = 0;
        bool failed = false;
    };

    // Checks lines after `from.lexer.line` up to `lastLine` only, going on
    // from `from` (from the text's start when null). With `speculative`, the
    // lines are checked as if they began where a statement may start, in a
    // statement list nested to a depth not known; what that guess relied on
    // is kept (Guess) so that it can be confirmed once the real state there
    // is known. The whole check of a big script is split so, over threads.
    SyntaxCheck(const ScriptLines& lines, const Resume* from, LineNo lastLine, bool speculative);
    Resume resume() const;

    struct Guess {
        bool broken = false;          // the lines reached below the statement list they began in
        bool haveFirst = false;       // a token came before the first section's end
        Token first;                  // the first token
        bool sectionEnded = false;    // a "#define" line came within the lines
        Token sectionEnd;             // the first section's end
        Place lastEnd;                // after the last token before it (line 0: none)
        Place openComment;            // the comment never closed that ran up to it
        bool bareAtEnd = false;       // ... which found the guessed statement list on top
        std::size_t errorsBefore = 0; // errors of the first section (at most one)
    };
    const Guess& guess() const { return guess_; }

private:
    void feed(const Token& t);
    void fail(const Token& at, std::string message);
    void failAt(LineNo line, ColNo col, int length, std::string message);
    // Something was expected before `at`: the error stands at `at` on the
    // same line, else after the last token (see above).
    void failExpected(const Token& at, std::string message);
    void startStatement(const Token& t);
    void push(std::uint8_t kind, std::uint8_t phase, const Token& at);
    void pushExpression(bool chain);
    void newSection();
    // Feeds one token to a copy of the machine: true when it reaches the
    // start of a statement in a statement list, which is left on top.
    bool probe(const Token& t);
    friend std::vector<SyntaxError> CheckSyntax(const ScriptLines& lines, unsigned threads,
                                                std::int64_t leastPieceSize, struct PieceCounts* counts);

    std::unique_ptr<ScriptLines> ownLines_; // the buffer's, when given one
    Lexer lexer_;
    std::vector<Frame> stack_;
    std::vector<SyntaxError> errors_;
    Token prev_;            // the last token taken
    Place lastEnd_;         // just after it
    int switches_ = 0;      // switch bodies open
    bool failed_ = false;   // this section has its error
    bool done_ = false;
    // What the last statement start expression was made of.
    std::uint8_t chainEnd_ = 0;
    std::size_t depthLimit_ = kMostDepth;
    bool speculative_ = false;  // in the guessed first section of a piece
    bool probing_ = false;
    bool probeHit_ = false;
    Guess guess_;
};

// The whole check at once. A big script is checked in pieces of at least
// `leastPieceSize` (characters of a line buffer, bytes of a block) on up to
// `threads` threads (0: one a core, at
// most 8), each piece from a guess of the state it starts in: at a
// statement's start, outside comments and strings. In order, each guess is
// then confirmed against the state that the piece before really ended in,
// or the piece is checked again from that state; so the errors are always
// exactly those of the check from the start.
// How the pieces went, for tests and measurements.
struct PieceCounts {
    int confirmed = 0; // guesses that held
    int redone = 0;    // pieces checked again
};
std::vector<SyntaxError> CheckSyntax(const ScriptLines& lines, unsigned threads = 0,
                                     std::int64_t leastPieceSize = 4 << 20, PieceCounts* counts = nullptr);
std::vector<SyntaxError> CheckSyntax(const LineBuffer& lines, unsigned threads = 0,
                                     std::int64_t leastPieceSize = 4 << 20, PieceCounts* counts = nullptr);

} // namespace scrivelle::gml
