/*
 * Works out on demand whether a line starts or ends inside a block comment, and caches the answer
 * in the line's state byte. Edits pull the frontier back; queries and idle work go through ensure,
 * which walks forward from it, carrying the state along. After a text change, sync or edited must
 * run before the next query, or stale states pass for exact.
 */
#include "highlight_line_states.h"

#include "editor_state.h"

#include <algorithm>
#include <cassert>

namespace scrivelle {

namespace {

// The meaning of a known state byte; kStateUnknown (all bits set) is none.
constexpr std::uint8_t kEndsInCommentFromNormal = 1;
constexpr std::uint8_t kEndsInCommentFromComment = 2;
constexpr std::uint8_t kWhatTheLineDoes = kEndsInCommentFromNormal | kEndsInCommentFromComment;
constexpr std::uint8_t kExactEndInComment = 4;

std::uint8_t WhatTheLineDoes(std::string_view line)
{
    const LineEffect effect = ScanLineEffect(line);
    std::uint8_t b = 0;
    if (effect.fromNormal == LineState::BlockComment) b |= kEndsInCommentFromNormal;
    if (effect.fromComment == LineState::BlockComment) b |= kEndsInCommentFromComment;
    return b;
}

} // namespace

void LineStates::edited(LineNo from)
{
    frontier_ = std::clamp(from.v, 1, frontier_);
}

std::optional<LineNo> LineStates::sync(EditorState& s)
{
    assert(belongsTo(s.lines()));
    const std::optional<LineNo> from = s.doc.takeChangedFrom();
    if (from) edited(*from);
    return from;
}

LineNo LineStates::frontier() const
{
    // Removed lines can leave the stored frontier past the end: 101 with 40 lines left reads as
    // 41.
    return LineNo(std::min(frontier_, doc_.lines().count() + 1));
}

void LineStates::ensure(LineNo n)
{
    const LineBuffer& lines = doc_.lines();
    const int last = std::min(n.v, lines.count());
    frontier_ = frontier().v;
    if (frontier_ > last) return;

    // Setting a line's state moves no line, so the cursor stays good.
    LineCursor walk;
    bool inComment = frontier_ > 1 && (lines.state(LineNo(frontier_ - 1), walk) & kExactEndInComment);
    for (int i = frontier_; i <= last; ++i) {
        const LineNo line(i);
        const std::uint8_t stored = lines.state(line, walk);
        std::uint8_t b = stored == kStateUnknown ? WhatTheLineDoes(lines.text(line, walk)) : stored;
        inComment = (b & (inComment ? kEndsInCommentFromComment : kEndsInCommentFromNormal)) != 0;
        // The old exact bit is dropped first: a stored 2 reached inside a comment becomes 6, and 2
        // again once that comment is gone.
        b = static_cast<std::uint8_t>((b & kWhatTheLineDoes) | (inComment ? kExactEndInComment : 0));
        if (b != stored) doc_.setLineState(line, b);
    }
    frontier_ = last + 1;
}

LineState LineStates::endState(LineNo n)
{
    const LineBuffer& lines = doc_.lines();
    if (n.v < 1 || lines.empty()) return LineState::Normal;
    n = LineNo(std::min(n.v, lines.count()));
    ensure(n);
    return (lines.state(n) & kExactEndInComment) ? LineState::BlockComment : LineState::Normal;
}

LineState LineStates::startState(LineNo n)
{
    return n.v <= 1 ? LineState::Normal : endState(n - 1);
}

bool LineStates::work(int maxLines)
{
    // A count of zero or less still advances one line, so looping on work ends.
    ensure(LineNo(frontier().v + std::max(maxLines, 1) - 1));
    return !complete();
}

bool LineStates::workFor(std::chrono::nanoseconds budget)
{
    // Slices small enough to check the clock often, large enough that the
    // clock costs nothing.
    constexpr int kSlice = 16384;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (work(kSlice)) {
        // Tested after a slice, so even a zero budget makes progress.
        if (std::chrono::steady_clock::now() >= deadline) return true;
    }
    return false;
}

LineState StartStateByFullPass(const LineBuffer& lines, LineNo n)
{
    LineState state = LineState::Normal;
    const int last = std::min(n.v - 1, lines.count());
    LineCursor walk;
    for (int i = 1; i <= last; ++i) state = ScanEndState(lines.text(LineNo(i), walk), state);
    return state;
}

} // namespace scrivelle
