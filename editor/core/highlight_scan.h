// The line-end state of a line without making its tokens.
//
// Only four things can carry the state across a line: "/*" opens a block
// comment, "*/" closes it, "//" hides the rest of the line, and an apostrophe
// string hides anything up to its closing apostrophe. Every other token is
// made of characters that none of these start with, so skipping straight to
// the next "/" or "'" gives the same state as tokenizing, many times faster.
// Loading and editing large scripts use this; drawing uses the tokenizer.
#pragma once

#include <cstdint>
#include <string_view>

namespace scrivelle {

enum class LineState : std::uint8_t {
    Normal = 0,
    BlockComment = 1,
};

// The state after `line` when it starts in `start`. A NUL ends the line's
// tokens, so the state is the one reached there.
LineState ScanEndState(std::string_view line, LineState start);

// What a line does to the state: the state after it when it starts normal,
// and when it starts inside a block comment. It depends on the line's own
// bytes alone.
struct LineEffect {
    LineState fromNormal = LineState::Normal;
    LineState fromComment = LineState::BlockComment;
};
LineEffect ScanLineEffect(std::string_view line);

} // namespace scrivelle
