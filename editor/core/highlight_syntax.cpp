/*
 * Decides whether a character is code by tokenizing its line and looking up the token that covers
 * it, keeping the last line's tokens for the next question.
 */
#include "highlight_syntax.h"

#include "editor_state.h"

#include <algorithm>

namespace scrivelle {

// The reference is to the one cached vector, so the next call for a different line overwrites what
// it shows.
const std::vector<Token>& HighlightSyntax::tokensOf(const EditorState& state, LineNo line) const
{
    const LineState start = states_ && states_->belongsTo(state.lines()) ? states_->startState(line)
                                                                       : StartStateByFullPass(state.lines(), line);
    const std::string_view text = state.lines().text(line);
    // Keyed by content and start state rather than line number, so an edited line or another
    // buffer misses by itself.
    if (!cached_ || start != cachedStart_ || text != cachedText_) {
        highlighter_.tokenize(text, start, cachedTokens_);
        cachedText_.assign(text);
        cachedStart_ = start;
        cached_ = true;
    }
    return cachedTokens_;
}

bool HighlightSyntax::isCode(const EditorState& state, Pos p) const
{
    if (p.line.v < 1 || p.line.v > state.lines().count() || p.col.v < 1) return true;
    const std::vector<Token>& tokens = tokensOf(state, p.line);
    const int offset = p.col.offset();
    // With tokens starting at 0, 3 and 7, offset 5 finds the one at 7, and the token before it
    // covers the offset.
    const auto token = std::upper_bound(tokens.begin(), tokens.end(), offset,
                                        [](int off, const Token& t) { return off < t.start; });
    if (token == tokens.begin()) return true;
    const Token& t = *std::prev(token);
    if (offset >= t.end()) return true;
    return t.kind != TokenKind::Comment && t.kind != TokenKind::String;
}

} // namespace scrivelle
