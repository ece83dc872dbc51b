#include "enclosing_call.h"

namespace scrivelle::gml {

namespace {

bool KeepAll(Tok) { return true; }

// What never stands inside a call's arguments: where the search for the
// call's "(" gives up.
bool EndsTheSearch(Tok t)
{
    switch (t) {
    case Tok::SectionEnd:
    case Tok::LBrace:
    case Tok::RBrace:
    case Tok::Semicolon:
    case Tok::Colon:
    case Tok::If:
    case Tok::Then:
    case Tok::Else:
    case Tok::While:
    case Tok::Do:
    case Tok::For:
    case Tok::Until:
    case Tok::Repeat:
    case Tok::With:
    case Tok::Switch:
    case Tok::Case:
    case Tok::Default:
    case Tok::Break:
    case Tok::Continue:
    case Tok::Exit:
    case Tok::Return:
    case Tok::Var:
    case Tok::Globalvar: return true;
    default: return t >= Tok::PlusAssign && t <= Tok::XorAssign;
    }
}

} // namespace

std::optional<EnclosingCall> FindEnclosingCall(const LineBuffer& lines, Pos caret,
                                               const StartsInComment& startsInComment, int maxLines)
{
    if (caret.line.v < 1 || caret.line.v > lines.count()) return std::nullopt;
    CodeBlocks blocks(lines, startsInComment, KeepAll);
    const LineNo limit = caret.line - maxLines;
    int block = CodeBlocks::BlockOf(caret.line);
    const std::vector<Token>* tokens = &blocks.tokens(block);
    // The last token before the caret.
    int i = static_cast<int>(tokens->size()) - 1;
    while (i >= 0 && !StartsBefore((*tokens)[static_cast<std::size_t>(i)], caret)) --i;

    int depth = 0;             // closed groups between the caret and here
    int commas = 0;            // at the level of the innermost open group
    bool open = false;         // an open "(" whose name may come next: at `openAt`
    Pos openAt;
    for (;; --i) {
        while (i < 0) {
            if (--block < 0 || CodeBlocks::FirstLine(block + 1) - 1 < limit) return std::nullopt;
            tokens = &blocks.tokens(block);
            i = static_cast<int>(tokens->size()) - 1;
        }
        const Token& t = (*tokens)[static_cast<std::size_t>(i)];
        if (open) {
            if (t.kind == Tok::Name) return EnclosingCall{t.text, Pos(t.line, t.col), openAt, commas};
            // Parentheses of grouping: the caret is in an argument that holds them.
            open = false;
            commas = 0;
        }
        if (EndsTheSearch(t.kind) || t.line < limit) return std::nullopt;
        switch (t.kind) {
        case Tok::RParen:
        case Tok::RBracket: ++depth; break;
        case Tok::LBracket:
            if (depth > 0) --depth;
            else commas = 0; // an index around the caret, inside an argument
            break;
        case Tok::LParen:
            if (depth > 0) --depth;
            else open = true, openAt = Pos(t.line, t.col);
            break;
        case Tok::Comma:
            if (depth == 0) ++commas;
            break;
        default: break;
        }
    }
}

} // namespace scrivelle::gml
