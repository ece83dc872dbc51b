// The "Applies to" wrap: encloses the whole script in a GML with block for
// self, other or a named object, the header in front of the first line and
// the closing brace after the last.
#pragma once

#include "core/editor_state.h"

#include <string>
#include <string_view>

namespace scrivelle {

enum class AppliesTo { Self, Other, Object };

// What the bar shows when OK is given: the state of each choice and the text
// of the object name box, bytes in the script's code page. The choices are
// one radio group, so in the window exactly one of them is checked.
struct AppliesToBar {
    bool selfChecked = false;   // RadioButton3
    bool otherChecked = false;  // RadioButton1
    bool objectChecked = false; // RadioButton2
    std::string objectName;     // Edit1, exactly as typed
};

// "with(self) {", "with(other) {" or "with(" + name + ") {".
std::string AppliesToHeader(AppliesTo choice, std::string_view objectName);

// The OK button's command. Tests the choices in the order Object, Other,
// Self and wraps once for each that is checked: the header goes in at line
// 1, column 1 and the brace at the end of the last line, each as its own
// insertion, and the caret comes back to the character index where the
// selection began, moved on by the header's length. No group break is made,
// so an Undo takes the wrap back together with the typing just before it.
// The view follows the caret at every step, as it follows each of the
// editor's operations. The work does not grow with the script: only the
// first and the last line and the lines the caret's column reaches over are
// looked at.
void WrapScript(EditorState& s, const AppliesToBar& bar);

} // namespace scrivelle
