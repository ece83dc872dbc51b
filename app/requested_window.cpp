/*
 * Maps the show command that the platform code takes from the program's start to the main window's
 * first state.
 */
#include "app/requested_window.h"

#include "app/handed_over.h"

namespace scrivelle {

namespace {

// Windows' show commands.
constexpr int kShowMaximized = 3; // SW_SHOWMAXIMIZED, also SW_MAXIMIZE
constexpr int kShowMinimizedNotActive = 7; // SW_SHOWMINNOACTIVE

} // namespace

RequestedWindow WindowForShowCommand(std::optional<int> show)
{
    if (show == kShowMaximized) return RequestedWindow::Maximized;
    if (show == kShowMinimizedNotActive) return RequestedWindow::Minimized;
    // An empty optional equals neither constant, so no show command ends here, as 2 does.
    return RequestedWindow::Normal;
}

RequestedWindow TakeRequestedWindow() { return WindowForShowCommand(platform::TakeShowCommand()); }

} // namespace scrivelle
