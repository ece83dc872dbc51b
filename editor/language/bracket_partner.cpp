/*
 * Picks the bracket beside the caret out of its block's tokens, then walks away from it token by
 * token, forward from an opener and backward from a closer, moving to the neighbouring block
 * whenever one runs out. Brackets of the starting kind raise a depth count and those of the
 * partner kind lower it, so the partner is the one met at depth 0. Reaching the text's start or
 * end, or a section's end, leaves the result at None.
 */
#include "bracket_partner.h"

namespace scrivelle::gml {

namespace {

bool KeepBrackets(Tok t) { return IsOpener(t) || IsCloser(t); }

Tok PartnerKind(Tok t)
{
    switch (t) {
    case Tok::LParen: return Tok::RParen;
    case Tok::RParen: return Tok::LParen;
    case Tok::LBracket: return Tok::RBracket;
    case Tok::RBracket: return Tok::LBracket;
    case Tok::LBrace: return Tok::RBrace;
    case Tok::RBrace: return Tok::LBrace;
    default: return Tok::None;
    }
}

// A bracket character: "begin" and "end" are braces but stand beside no caret as one.
bool IsBracketChar(const Token& t) { return t.text.size() == 1 && (IsOpener(t.kind) || IsCloser(t.kind)); }

} // namespace

std::optional<BracketPartner> FindBracketPartner(const LineBuffer& lines, Pos caret,
                                                 const StartsInComment& startsInComment, int maxLines)
{
    if (caret.line.v < 1 || caret.line.v > lines.count()) return std::nullopt;
    CodeBlocks blocks(lines, startsInComment, KeepBrackets);
    int block = CodeBlocks::BlockOf(caret.line);
    const std::vector<Token>* tokens = &blocks.tokens(block);

    // The bracket just before the caret, else the one at it.
    int at = -1;
    for (int i = 0; i < static_cast<int>(tokens->size()); ++i) {
        const Token& t = (*tokens)[static_cast<std::size_t>(i)];
        if (t.line != caret.line || !IsBracketChar(t)) continue;
        if (t.col == caret.col - 1) at = i;
        else if (t.col == caret.col && at < 0) at = i;
    }
    if (at < 0) return std::nullopt;

    // A copy, because loading another block refills the vector this token lies in.
    const Token self = (*tokens)[static_cast<std::size_t>(at)];
    BracketPartner result;
    result.bracket = Pos(self.line, self.col);
    const Tok mine = self.kind, theirs = PartnerKind(self.kind);
    const bool forward = IsOpener(mine);
    const LineNo limit = forward ? caret.line + maxLines : caret.line - maxLines;
    int depth = 0;
    int i = at;
    for (;;) {
        i += forward ? 1 : -1;
        while (i < 0 || i >= static_cast<int>(tokens->size())) {
            block += forward ? 1 : -1;
            if (block < 0 || block >= blocks.blockCount()) return result; // the text's start or end: none
            // A block wholly past the limit is turned down before it is lexed. Going backward its
            // last line decides, which for block 0 is FirstLine(1) - 1, or 1024.
            if (forward ? CodeBlocks::FirstLine(block) > limit : CodeBlocks::FirstLine(block + 1) - 1 < limit) {
                result.found = BracketPartner::Found::TooFar;
                return result;
            }
            tokens = &blocks.tokens(block);
            i = forward ? 0 : static_cast<int>(tokens->size()) - 1;
        }
        const Token& t = (*tokens)[static_cast<std::size_t>(i)];
        // Brackets do not pair across scripts. Every token between the
        // caret and a section's end has been looked at when the end comes.
        if (t.kind == Tok::SectionEnd) return result;
        if (forward ? t.line > limit : t.line < limit) {
            result.found = BracketPartner::Found::TooFar;
            return result;
        }
        // From the first "(" of "(a(b))" the inner "(" makes the depth 1, the first ")" brings it
        // back to 0, and the second is the partner.
        if (t.kind == mine) {
            ++depth;
        } else if (t.kind == theirs) {
            if (depth == 0) {
                result.found = BracketPartner::Found::Partner;
                result.partner = Pos(t.line, t.col);
                result.partnerLength = static_cast<int>(t.text.size());
                return result;
            }
            --depth;
        }
    }
}

} // namespace scrivelle::gml
