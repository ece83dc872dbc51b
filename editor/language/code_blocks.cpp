/*
 * Lexes one block of lines when its tokens are asked for and holds them until a different block is
 * wanted, so a search that stays within a block lexes it once.
 */
#include "code_blocks.h"

#include <algorithm>

namespace scrivelle::gml {

CodeBlocks::CodeBlocks(const LineBuffer& lines, StartsInComment startsInComment, bool (*keep)(Tok))
    : lines_(lines), count_(lines.count()), startsInComment_(std::move(startsInComment)), keep_(keep)
{
}

const std::vector<Token>& CodeBlocks::tokens(int block)
{
    if (block == cached_) return tokens_;
    cached_ = block;
    tokens_.clear();
    const LineNo first = FirstLine(block);
    if (first.v > count_) return tokens_;
    // The last block may be short: of 1500 lines, block 1 takes 1025 to 1500 instead of running to
    // 2048.
    const LineNo last(std::min(count_, first.v + kBlockLines - 1));
    LexerState from;
    // The lexer goes on with the line after the state's, so the line before the block makes
    // `first` the first one read.
    from.line = first - 1;
    from.inComment = first.v > 1 && startsInComment_ && startsInComment_(first);
    Lexer lexer(lines_, from, last);
    for (;;) {
        Token t = lexer.next();
        switch (t.kind) {
        case Tok::None: continue; // a long stretch without a token: go on
        case Tok::PieceEnd: return tokens_;
        case Tok::SectionEnd:
            if (lexer.atEnd()) {
                t.line = LineNo(count_ + 1);
                t.col = ColNo(1);
                tokens_.push_back(t);
                return tokens_;
            }
            // The "#define" line that ends the section.
            t.line = lexer.tokenEnd().line;
            t.col = ColNo(1);
            tokens_.push_back(t);
            lexer.sectionStarts();
            continue;
        default:
            if (keep_(t.kind)) tokens_.push_back(t);
        }
    }
}

} // namespace scrivelle::gml
