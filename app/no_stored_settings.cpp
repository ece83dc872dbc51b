/*
 * Redirects both formats in both scopes, since a path set for one combination leaves the other
 * three as they were.
 */
#include "app/no_stored_settings.h"

#include <QSettings>
#include <QString>

namespace scrivelle {

void KeepNoSettings()
{
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

} // namespace scrivelle
