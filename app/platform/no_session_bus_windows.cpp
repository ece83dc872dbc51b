// No session bus on Windows: Qt for Windows asks for none, so there is
// nothing to point away.
#include "app/no_session_bus.h"

namespace scrivelle {

void StartNoSessionBus() {}

} // namespace scrivelle
