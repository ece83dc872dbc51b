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
// left unchecked from there on rather than reported.
#pragma once

#include "gml_lexer.h"
#include "syntax_error.h"

#include "core/line_buffer.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace scrivelle::gml {

class SyntaxCheck {
public:
    static constexpr std::size_t kMostDepth = 100000;
    static constexpr int kMostArguments = 16;

    explicit SyntaxCheck(const LineBuffer& lines);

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
        int line;
        int col;
    };

private:
    void feed(const Token& t);
    void fail(const Token& at, std::string message);
    void failAt(int line, int col, int length, std::string message);
    void startStatement(const Token& t);
    void push(std::uint8_t kind, std::uint8_t phase, const Token& at);
    void pushExpression(bool chain);
    void newSection();

    Lexer lexer_;
    std::vector<Frame> stack_;
    std::vector<SyntaxError> errors_;
    Token prev_;            // the last token taken
    int switches_ = 0;      // switch bodies open
    bool failed_ = false;   // this section has its error
    bool done_ = false;
    // What the last statement start expression was made of.
    std::uint8_t chainEnd_ = 0;
};

// The whole check at once.
std::vector<SyntaxError> CheckSyntax(const LineBuffer& lines);

} // namespace scrivelle::gml
