// GML's tokens for the editor's helpers that read the text out of order,
// near the caret and in either direction (the partner of a bracket, the call
// the caret stands in).
//
// The lines are lexed in fixed blocks of kBlockLines lines. Each block starts
// afresh at its first line: inside a block comment where the highlighter's
// line-end states say the line before ends in one, else in plain code (a
// string never runs into a block from the one before); within the block the
// lexer reads on as Game Maker does. So a line's tokens are the same however
// a search comes to them, forward or backward, and a block costs one pass of
// the lexer over its lines.
#pragma once

#include "gml_lexer.h"
#include "script_lines.h"

#include "core/coords.h"
#include "core/line_buffer.h"

#include <functional>
#include <vector>

namespace scrivelle::gml {

inline constexpr int kBlockLines = 1024;

// Whether line n starts inside a block comment.
using StartsInComment = std::function<bool(LineNo)>;

// The tokens of a text block by block, the last block read kept.
class CodeBlocks {
public:
    // `keep` picks the tokens a reader needs (fewer tokens, less to walk);
    // SectionEnd is always kept. A section's end stands on the "#define" line
    // that ends it (column 1), or, at the end of the text, on the line after
    // the last.
    CodeBlocks(const LineBuffer& lines, StartsInComment startsInComment, bool (*keep)(Tok));

    static int BlockOf(LineNo n) { return (n.v - 1) / kBlockLines; }
    static LineNo FirstLine(int block) { return LineNo(block * kBlockLines + 1); }
    int blockCount() const { return (count_ + kBlockLines - 1) / kBlockLines; }

    // The kept tokens of block b (0 .. blockCount() - 1), in the order of
    // the text. Valid until the next call.
    const std::vector<Token>& tokens(int block);

private:
    BufferLines lines_;
    int count_;
    StartsInComment startsInComment_;
    bool (*keep_)(Tok);
    int cached_ = -1;
    std::vector<Token> tokens_;
};

// Tokens before `p`: those that start left of it on its line, and all on
// lines above.
inline bool StartsBefore(const Token& t, Pos p) { return t.line < p.line || (t.line == p.line && t.col < p.col); }

inline bool IsOpener(Tok t) { return t == Tok::LParen || t == Tok::LBracket || t == Tok::LBrace; }
inline bool IsCloser(Tok t) { return t == Tok::RParen || t == Tok::RBracket || t == Tok::RBrace; }

} // namespace scrivelle::gml
