// One change of the text as the undo history keeps it: a typed payload per
// kind of change, each with its exact inverse. Undo carries out the inverse
// of a recorded change, Redo the change itself; the document does both
// (document.h), so no rule of how to take a change back is written twice.
//
// Line breaks inside `text` are CR LF.
#pragma once

#include "coords.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace scrivelle {

// Stream text put in: `text` now spans start .. end. Then the `pad` blanks
// in front of start are taken away again (the inverse of a removal that
// first padded its line).
struct TextInserted {
    Pos start;
    Pos end;
    std::string text;
    int pad = 0;
};

// Stream text taken out: first `pad` blanks are added in front of start, so
// that the line reaches it; then `text`, which stood from start to end, goes.
struct TextRemoved {
    Pos start;
    Pos end;
    std::string text;
    int pad = 0;
};

// Lines of text placed one below the other at start.col, adding lines at the
// end of the text as needed; end is just after the last piece. The lines it
// touched as they were before, and how many lines it added at the end, so
// that taking it back restores the lines exactly.
struct ColumnInserted {
    Pos start;
    Pos end;
    std::string text;
    std::vector<std::string> linesBefore;
    int linesAdded = 0;
};

// A column insert taken back: the lines it added at the end go and the
// lines it touched are as they were.
struct ColumnInsertTakenBack {
    ColumnInserted insert;
};

// A rectangle taken out: the lines start.line .. end.line, columns start.col
// up to (not including) end.col; `text` holds what stood there, its lines
// joined by CR LF.
struct ColumnRemoved {
    Pos start;
    Pos end;
    std::string text;
};

// A removed rectangle put back: its pieces inserted one below the other at
// start.col.
struct ColumnPutBack {
    ColumnRemoved removal;
};

// Block indent and unindent: per line from `first` on, the prefix put in
// front of it (inserted) or taken from its start (not inserted).
struct PrefixesChanged {
    LineNo first;
    std::vector<std::string> prefixes;
    bool inserted = true;
};

struct ReplaceRunData; // replace_run.h
struct RunBlockPlaces; // replace_run.h

// Replace All: every replacement of the run carried out over the text it
// was found in (done), or taken back over the text the run left (not done).
// `start` is where the first replacement begins, `end` just after the last
// new text. The replacements are shared by the record's moves between the
// undo and the redo list; so is where the lines the run changed lay in the
// loaded file's block, which carrying the run out notes down each time.
struct RunReplaced {
    std::shared_ptr<const ReplaceRunData> run;
    Pos start;
    Pos end;
    bool done = true;
    std::shared_ptr<const RunBlockPlaces> places;
};

// No change of the text: the ends of a paste and group breaks.
struct NoChange {};

using Change = std::variant<NoChange, TextInserted, TextRemoved, ColumnInserted, ColumnInsertTakenBack, ColumnRemoved,
                            ColumnPutBack, PrefixesChanged, RunReplaced>;

// The change that takes `c` back.
inline Change Inverse(const Change& c)
{
    struct {
        Change operator()(const NoChange& x) const { return x; }
        Change operator()(const TextInserted& x) const { return TextRemoved{x.start, x.end, x.text, x.pad}; }
        Change operator()(const TextRemoved& x) const { return TextInserted{x.start, x.end, x.text, x.pad}; }
        Change operator()(const ColumnInserted& x) const { return ColumnInsertTakenBack{x}; }
        Change operator()(const ColumnInsertTakenBack& x) const { return x.insert; }
        Change operator()(const ColumnRemoved& x) const { return ColumnPutBack{x}; }
        Change operator()(const ColumnPutBack& x) const { return x.removal; }
        Change operator()(const PrefixesChanged& x) const { return PrefixesChanged{x.first, x.prefixes, !x.inserted}; }
        Change operator()(const RunReplaced& x) const { return RunReplaced{x.run, x.start, x.end, !x.done, x.places}; }
    } inverse;
    return std::visit(inverse, c);
}

} // namespace scrivelle
