// Changes of a document's lines behind its history's back, for tests and
// fuzz targets that build a text line by line or check what follows a raw
// change of lines (the highlighter, the view, the character index), or
// carry out a change of the history on their own. The editor itself changes
// text only through the document's recorded edits.
#pragma once

#include "core/document.h"

#include <string_view>

namespace scrivelle {

struct RawLines {
    static void setLine(Document& d, LineNo n, std::string_view bytes) { d.setLine(n, bytes); }
    static void insertLine(Document& d, LineNo n, std::string_view bytes) { d.insertLine(n, bytes); }
    static void eraseLines(Document& d, LineNo n, int howMany = 1) { d.eraseLines(n, howMany); }
    static void clear(Document& d) { d.clear(); }
    // Carries out a change as Undo and Redo do, outside the histories.
    static Pos apply(Document& d, Change change) { return d.apply(change); }
};

} // namespace scrivelle
