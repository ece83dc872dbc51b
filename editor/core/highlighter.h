// The GML highlighter: cuts a line of script into tokens and gives each a
// class (comment, keyword, identifier, number, string, symbol, space).
//
// Comments are "//" to the end of the line and "/*" ... "*/" over any number
// of lines; strings are delimited by the apostrophe only (a double quote is a
// symbol); keywords are recognised without regard to case. The one state that
// crosses lines is "inside a block comment", so each line is tokenized from
// the line-end state of the line before it (LineStates keeps those).
#pragma once

#include "highlight_attributes.h"
#include "highlight_scan.h"

#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

struct Token {
    int start = 0;   // 0-based offset of its first byte in the line
    int length = 0;  // at least 1
    TokenKind kind = TokenKind::Symbol;
    int end() const { return start + length; }
    bool operator==(const Token&) const = default;
};

class Highlighter {
public:
    // The highlighter as the editor uses it: the GML keywords.
    Highlighter();
    // A highlighter with other keywords (any case; duplicates are dropped).
    explicit Highlighter(const std::vector<std::string_view>& keywords);

    // Cuts `line` into tokens (replacing the content of `out`), starting in
    // state `start`, and returns the line-end state. The tokens follow one
    // another without gaps from offset 0 up to the end of the line or up to
    // its first NUL; the bytes from a NUL on belong to no token and are drawn
    // in the editor's own colours.
    LineState tokenize(std::string_view line, LineState start, std::vector<Token>& out) const;
    std::vector<Token> tokenize(std::string_view line, LineState start = LineState::Normal) const;

    // The line-end state alone: the same as tokenize's, found much faster.
    LineState endState(std::string_view line, LineState start) const { return ScanEndState(line, start); }

    // Whether a run of identifier characters is a keyword.
    bool isKeyword(std::string_view word) const;

    // The characters that the editor's word operations treat as part of a
    // word: every byte from 0x21 to 0xFF, so punctuation does not split words.
    bool isWordChar(unsigned char c) const { return wordChars_[c]; }

    const Attribute& attribute(TokenKind kind) const { return AttributeOf(kind); }

private:
    std::vector<std::string> keywords_; // upper case, sorted, no duplicates
    bool wordChars_[256] = {};
};

// The editor's protection against a rule set that stops making progress: a
// line is tokenized token by token, and an empty token twice in a row means
// the loop would never end. The rules above never produce an empty token.
class TokenProgressGuard {
public:
    // Throws Failure("The highlighter seems to be in an infinite loop") on
    // the second empty token in a row.
    void next(int tokenLength);

private:
    bool lastWasEmpty_ = false;
};

} // namespace scrivelle
