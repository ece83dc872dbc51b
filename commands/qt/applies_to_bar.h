// Reading the "Applies to" bar's controls for the wrap.
#pragma once

#include "commands/applies_to.h"

class QLineEdit;
class QRadioButton;
class QString;

namespace scrivelle {

// The choices' states and the object name as the wrap takes them.
AppliesToBar ReadAppliesToBar(const QRadioButton& self, const QRadioButton& other, const QRadioButton& object,
                              const QLineEdit& objectName);

// The text in the script's code page, one byte a character; a character
// that the code page lacks becomes "?".
std::string ToScriptBytes(const QString& text);

} // namespace scrivelle
