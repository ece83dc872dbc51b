// The session's signals on Windows: there are none outside the window
// system (the session manager's request reaches the program through Qt), and
// a write to a broken connection already reports an error.
#include "app/session_signals.h"

namespace scrivelle::platform {

int CatchSessionEndSignals() { return -1; }
void TakeSessionEndSignals() {}
void ReleaseSessionEndSignals() {}
void SurviveBrokenConnections() {}

} // namespace scrivelle::platform
