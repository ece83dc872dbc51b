// Reading the "Applies to" bar's controls for the wrap.
#pragma once

#include "commands/applies_to.h"

class QLineEdit;
class QRadioButton;

namespace scrivelle {

// The choices' states and the object name as the wrap takes them.
AppliesToBar ReadAppliesToBar(const QRadioButton& self, const QRadioButton& other, const QRadioButton& object,
                              const QLineEdit& objectName);

} // namespace scrivelle
