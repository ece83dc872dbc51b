// The family of the windows' interface font. The windows are described in
// "MS Sans Serif", which Windows has; elsewhere Liberation Sans stands in,
// a sans-serif interface font that every machine with the Liberation fonts
// has, so that the windows look the same on all of them.
#pragma once

#include <QString>

namespace scrivelle {

inline QString InterfaceFontFamily()
{
#ifdef _WIN32
    return QStringLiteral("MS Sans Serif");
#else
    return QStringLiteral("Liberation Sans");
#endif
}

} // namespace scrivelle
