// The host that stops waiting, on Windows: Game Maker starts the program
// itself and waits for it; no launcher stands between them to be watched.
#include "app/host_watch.h"

namespace scrivelle {

std::optional<LauncherProcess> TakeLauncherProcess() { return std::nullopt; }

HostWatch::HostWatch(QWidget*) {}

HostWatch::~HostWatch() = default;

} // namespace scrivelle
