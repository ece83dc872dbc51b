// How the editor learns the look of its text: a line styler cuts a line into
// tokens, each with its attribute (colours and font style). The highlighter
// plugs in here; the default styler draws every line as one plain token.
//
// Part of the core, so that highlighting rules can implement it without a
// window toolkit.
#pragma once

#include "coords.h"
#include "editor_state.h"
#include "highlight_attributes.h"
#include "ports.h"

#include <vector>

namespace scrivelle {

struct StyledToken {
    int start = 0;  // 0-based offset in the line
    int length = 0; // at least 1
    const Attribute* attribute = nullptr; // none: plain text
};

class LineStyler {
public:
    virtual ~LineStyler() = default;

    // Called after every change of the text with the lowest changed line, so
    // that line-end states can be brought up to date before lines are drawn.
    virtual void linesChanged(EditorState& /*state*/, LineNo /*from*/) {}

    // The tokens of line n, in order. Only the bytes before `upTo` will be
    // drawn, so tokens may stop once they reach it. Bytes that no token
    // covers are drawn plain.
    virtual void tokens(EditorState& state, LineNo n, int upTo, std::vector<StyledToken>& out)
    {
        out.clear();
        const int len = state.lines().length(n);
        const int end = len < upTo ? len : upTo;
        if (end > 0) out.push_back({0, end, nullptr});
    }

    // Word characters and code positions, for the commands that need them.
    virtual const SyntaxPort* syntax() const { return nullptr; }

    // Whether line n starts inside a block comment: where the helpers that
    // read the code around the caret (the bracket's partner, the call the
    // caret is in) start reading a line.
    virtual bool startsInComment(EditorState& /*state*/, LineNo /*n*/) { return false; }
};

} // namespace scrivelle
