// GML's tokens as Game Maker 8 reads them, straight from the line buffer.
//
// Comments "//" to the line end and "/* ... */" (not nested, one left open
// runs to the section's end); strings in double or single quotes, with no
// escapes, spanning lines; numbers 12, 1.5, .5 and hexadecimal $1F, a
// number being the whole run of digits and dots as Game Maker 8 reads it
// (1.1.25 and 0..5 are one number each, but in 100001.x the dot is a
// member's). A line
// whose text starts (after blanks) with "#define" ends a script section:
// the lexer gives a SectionEnd token there and starts afresh on the line
// after it.
//
// The lexer never copies the text: a token's text is a view into its line
// (for a string over several lines, into its first line), valid while the
// buffer is unchanged. It works a bounded amount at a time: next() returns
// nothing (Tok::None) after a stretch of lines without a token, so that a
// long comment cannot hold up the caller.
#pragma once

#include "script_lines.h"

#include "core/coords.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace scrivelle::gml {

enum class Tok : std::uint8_t {
    None,        // no token yet: call next() again
    SectionEnd,  // the end of a script section (a "#define" line or the end of the text)
    Number,
    String,
    Name,        // identifiers, self other all noone global local included
    // Keywords.
    If, Then, Else, While, Do, For, Until, Repeat, With, Switch, Case, Default,
    Break, Continue, Exit, Return, Var, Globalvar,
    Not, And, Or, Xor, Div, Mod,
    // Punctuation; "begin" and "end" are braces.
    LBrace, RBrace, LParen, RParen, LBracket, RBracket, Comma, Semicolon, Colon, Dot,
    // Assignments; "=" and ":=" also compare inside expressions.
    Assign, ColonAssign, PlusAssign, MinusAssign, StarAssign, SlashAssign, OrAssign, AndAssign, XorAssign,
    // Operators.
    AndAnd, OrOr, XorXor, Less, LessEq, EqEq, NotEq, GreaterEq, Greater,
    Bar, Amp, Caret, Shl, Shr, Plus, Minus, Star, Slash, Percent, Bang, Tilde,
    // Lexical faults: a character that starts no token, a string never closed.
    BadChar, OpenString,
    // The end of the lines a lexer was given, short of the text's end.
    PieceEnd,
};

// A place in the text: line and column from 1, line 0 for none.
struct Place {
    LineNo line{0};
    ColNo col{0};
};

struct Token {
    Tok kind = Tok::None;
    LineNo line;              // of the whole file
    ColNo col;
    std::string_view text;    // on its first line
};

// The keyword token that a name is (Tok::If for "if", Tok::RBrace for
// "end", ...), or Tok::Name. Keywords are in lower case; "If" is a name.
Tok KeywordOf(std::string_view name);

inline bool IsAssignment(Tok t) { return t >= Tok::Assign && t <= Tok::XorAssign; }
// Binary operators inside an expression: "=" and ":=" compare there.
inline bool IsBinary(Tok t)
{
    return (t >= Tok::AndAnd && t <= Tok::Percent) || t == Tok::Assign || t == Tok::ColonAssign ||
           (t >= Tok::And && t <= Tok::Mod);
}
inline bool IsUnary(Tok t) { return t == Tok::Minus || t == Tok::Plus || t == Tok::Bang || t == Tok::Not || t == Tok::Tilde; }

// Where a lexer stands between two lines: enough to go on from there.
struct LexerState {
    LineNo line{0};          // the last line read (0 before the first)
    bool inComment = false;  // inside "/* ... */"
    bool inString = false;   // inside the string `stringStart`
    char quote = '"';
    bool skipping = false;   // skipping to the section's end
    Token stringStart;
    Place commentStart;      // where the comment open at `line`'s end began
    LineNo lastLine{0};      // the section's last line so far, and its length
    int lastLen = 0;
    bool clean() const { return !inComment && !inString && !skipping; }
};

class Lexer {
public:
    explicit Lexer(const ScriptLines& lines);
    // Reads lines from after `from.line` up to `lastLine` only; past
    // `lastLine` (when the text goes on) it gives PieceEnd, with state()
    // telling where it stands. Lexers on several threads may read one text
    // at once, each with a reader of its own.
    Lexer(const ScriptLines& lines, const LexerState& from, LineNo lastLine);
    LexerState state() const;
    // The next token. After the last section's SectionEnd, every call gives
    // SectionEnd again with atEnd() true.
    Token next();
    // Just after the token that next() gave last: where its text ends (for
    // a string over several lines, on its last line).
    Place tokenEnd() const { return Place{line_, ColNo::fromOffset(static_cast<int>(p_ - text_.data()))}; }
    bool atEnd() const { return done_; }
    // Skips the rest of the current section: the next token is its SectionEnd.
    void skipSection();
    // After a SectionEnd: the next section is read again in full, even when
    // a fault found at that end asked for the skip.
    void sectionStarts() { skipping_ = false; }
    // After a SectionEnd: where the comment began that ran up to it, never
    // closed (line 0 when the section ended outside a comment).
    Place openCommentAtEnd() const { return endComment_; }

private:
    bool loadLine(LineNo n);   // makes line n current; false past the end
    bool startLine();          // at the start of line_: a "#define" line ends the section
    Token sectionEnd();
    Token openString() const;

    static constexpr int kBatch = 1024;
    std::unique_ptr<ScriptLines::Reader> reader_;
    int count_;                  // lines
    LineNo endLine_;
    std::string_view batch_[kBatch];
    LineNo batchFirst_;
    int batchCount_ = 0;

    LineNo line_{0};             // current line, 0 before the first
    std::string_view text_;      // its bytes
    const char* p_ = nullptr;    // next byte to read in text_
    bool inComment_ = false;     // inside "/* ... */" at p_
    Place commentStart_;         // where that comment began
    Place endComment_;           // the comment open at the last SectionEnd
    bool inString_ = false;      // inside the string stringStart_ at p_
    char quote_ = '"';
    Token stringStart_;
    bool skipping_ = false;      // skipping to the section's end
    bool pendingEnd_ = false;    // a "#define" line was reached: its SectionEnd is due
    bool done_ = false;
    LineNo lastLine_{0};
    int lastLen_ = 0;
};

} // namespace scrivelle::gml
