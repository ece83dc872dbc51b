/*
 * Takes a snapshot of the three radio buttons and the name box as plain data, the typed text
 * turned into bytes, so the wrap needs no widgets.
 */
#include "commands/qt/applies_to_bar.h"

#include "widgets/qt_clipboard.h"

#include <QLineEdit>
#include <QRadioButton>

namespace scrivelle {

AppliesToBar ReadAppliesToBar(const QRadioButton& self, const QRadioButton& other, const QRadioButton& object,
                              const QLineEdit& objectName)
{
    AppliesToBar bar;
    bar.selfChecked = self.isChecked();
    bar.otherChecked = other.isChecked();
    bar.objectChecked = object.isChecked();
    bar.objectName = TextToBytes(objectName.text());
    return bar;
}

} // namespace scrivelle
