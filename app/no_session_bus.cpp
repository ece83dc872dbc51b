#include "app/no_session_bus.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace scrivelle {

namespace {

bool IsSocket(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

void StartNoSessionBus()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return;
    // The bus of the user's session, where the library looks next.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && IsSocket(std::string(runtime) + "/bus"))
        return;
    // An address that no bus answers at: connecting fails at once, and the
    // library launches nothing.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/scrivelle-has-no-session-bus", 1);
}

} // namespace scrivelle
