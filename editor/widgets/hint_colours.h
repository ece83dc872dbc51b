// The colours of the editor's hints about the code at the caret: the soft
// background of a bracket and its partner, and the error colour of a
// bracket without one (its background and its glyph) and of an argument
// hint with more arguments than the function takes.
#pragma once

#include <QColor>

namespace scrivelle {

inline QColor BracketPartnerBackground() { return QColor(0xC8, 0xDC, 0xF0); }
inline QColor BracketErrorBackground() { return QColor(0xFF, 0xC4, 0xC4); }
// The red of the syntax check's marks.
inline QColor HintErrorColour() { return QColor(0xE0, 0x10, 0x10); }

} // namespace scrivelle
