// The line-end state of every line of the script, kept current as the text
// changes without ever holding up typing, even in a script of millions of
// lines.
//
// Each line's state byte in the line buffer holds two things:
// - what the line does to the state: the state after it when it starts
//   normal, and when it starts inside a block comment. That depends on the
//   line's own bytes only, so it stays right whatever happens to other lines;
//   the buffer marks a new or changed line kStateUnknown, and only such a
//   line is ever scanned again.
// - its exact line-end state, right for every line before the frontier.
// Every edit notes itself in the document's changed range, and sync (or
// edited, for whoever took the range) moves the frontier back to it.
// Whatever needs a state (drawing a line, bracket matching) brings the
// frontier forward to that line first, and idle time moves it on to the end
// in bounded slices. Moving over a line that is already known costs one byte
// read, so the states below an edit follow it at memory speed, and a line is
// drawn exactly as if all states had been computed at once.
#pragma once

#include "coords.h"
#include "document.h"
#include "highlight_scan.h"
#include "line_buffer.h"

#include <chrono>
#include <optional>

namespace scrivelle {

class EditorState;

class LineStates {
public:
    // The states are kept in the document's lines, through its one way of
    // writing them that is no change of the text.
    explicit LineStates(Document& doc) : doc_(doc) {}

    // The lines from `from` on may have changed (inserted, removed, edited);
    // the lines before it are as they were.
    void edited(LineNo from);
    // Takes the document's changed range (if any) and reports it as edited;
    // returns it so that the view can redraw from there. `s.doc` must be the
    // document these states belong to.
    std::optional<LineNo> sync(EditorState& s);

    // The exact state in which line n starts (normal for line 1) and ends.
    LineState startState(LineNo n);
    LineState endState(LineNo n);

    // Makes the states of lines 1 .. n exact.
    void ensure(LineNo n);
    // Idle work: moves the frontier on by up to `maxLines` lines, or for about
    // `budget`. Both return true while lines remain to be done.
    bool work(int maxLines);
    bool workFor(std::chrono::nanoseconds budget);

    // The states of the lines before this one are exact.
    LineNo frontier() const;
    bool complete() const { return frontier().v > doc_.lines().count(); }
    bool belongsTo(const LineBuffer& lines) const { return &lines == &doc_.lines(); }

private:
    Document& doc_;
    int frontier_ = 1;
};

// The state in which line n starts, computed from line 1 without storing
// anything: the plain definition that LineStates must always agree with.
LineState StartStateByFullPass(const LineBuffer& lines, LineNo n);

} // namespace scrivelle
