#include "windows/unit2.h"

namespace scrivelle {

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
}

} // namespace scrivelle
