#include "app/font_setup.h"

#include "core/processors.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace scrivelle {

// FcInit makes the configuration that every later font look-up uses,
// Qt's included; once made, Qt's own FcInit finds it there.
FontSetup::FontSetup() : reader_(StartBeside([] { FcInit(); })) {}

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
