#include "app/font_setup.h"

#include "core/processors.h"

#include <QFontDatabase>
#include <QStringList>

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace scrivelle {

#ifdef _WIN32
// Windows keeps its fonts' configuration itself: there is only the list.
FontSetup::FontSetup() = default;
#else
// FcInit makes the configuration that every later font look-up uses,
// Qt's included; once made, Qt's own FcInit finds it there.
FontSetup::FontSetup() : reader_(StartBeside([] { FcInit(); })) {}
#endif

FontSetup::~FontSetup() { wait(); }

void FontSetup::readFontList()
{
    wait();
    // The font database is Qt's and guarded by its own lock: the first
    // look-up of any thread fills it once.
    reader_ = StartBeside([] { QFontDatabase::families(); });
}

void FontSetup::wait()
{
    if (reader_.joinable()) reader_.join();
}

} // namespace scrivelle
