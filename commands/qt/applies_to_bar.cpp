/*
 * Takes a snapshot of the three radio buttons and the name box as a plain AppliesToBar, which
 * keeps no tie to the widgets.
 */
#include "commands/qt/applies_to_bar.h"

#include "widgets/cp1252.h"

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
    bar.objectName = ToScriptBytes(objectName.text());
    return bar;
}

std::string ToScriptBytes(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Walking UTF-32 rather than the QString's UTF-16 units makes a surrogate pair one character,
    // so it yields one "?" and not two.
    for (char32_t c : text.toStdU32String()) {
        const auto byte = cp1252::FromUnicode(c);
        out += static_cast<char>(byte ? *byte : '?');
    }
    return out;
}

} // namespace scrivelle
