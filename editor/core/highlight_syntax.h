// The syntax rules as the editor's commands see them: the highlighter's word
// characters, and whether a character is code or lies in a comment or a
// string (bracket matching skips brackets that do).
#pragma once

#include "highlight_line_states.h"
#include "highlighter.h"
#include "ports.h"

#include <string>
#include <vector>

namespace scrivelle {

class HighlightSyntax : public SyntaxPort {
public:
    // `states` keeps the line-end states of the editor's buffer; for any other
    // buffer (or without it) the state a line starts in is computed from the
    // first line.
    explicit HighlightSyntax(const Highlighter& highlighter, LineStates* states = nullptr)
        : highlighter_(highlighter), states_(states) {}

    bool isWordChar(unsigned char c) const override { return highlighter_.isWordChar(c); }
    // False when the character at p lies in a comment or string token; true
    // for any other token, and where there is no character (beyond the end
    // of the line, or from a NUL on).
    bool isCode(const EditorState& state, Pos p) const override;

private:
    const std::vector<Token>& tokensOf(const EditorState& state, LineNo line) const;

    const Highlighter& highlighter_;
    LineStates* states_;
    // The last line tokenized: bracket matching asks about many characters
    // of the same line in a row.
    mutable std::string cachedText_;
    mutable LineState cachedStart_ = LineState::Normal;
    mutable bool cached_ = false;
    mutable std::vector<Token> cachedTokens_;
};

} // namespace scrivelle
