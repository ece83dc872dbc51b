// The object name box of the "Applies to" bar holds one line of the
// script's code page (see name_box_text.h): every change of its text passes
// a validator that keeps it so, whether typed, pasted (keys, context menu,
// middle button), dropped, given by an input method or set.
#pragma once

class QLineEdit;

namespace scrivelle {

void HoldOneScriptLine(QLineEdit& box);

} // namespace scrivelle
