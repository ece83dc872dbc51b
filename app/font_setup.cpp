#include "app/font_setup.h"

#include <fontconfig/fontconfig.h>

namespace scrivelle {

// FcInit makes the configuration that every later font look-up uses,
// Qt's included; once made, Qt's own FcInit finds it there.
FontSetup::FontSetup() : reader_([] { FcInit(); }) {}

FontSetup::~FontSetup() { wait(); }

void FontSetup::wait()
{
    if (reader_.joinable()) reader_.join();
}

} // namespace scrivelle
