// How the main window first shows: maximized when the process that started
// the program asked for a maximized window, minimized when it asked for a
// minimized window that is not activated, and in its normal size otherwise
// (also when nothing asked, as when the program is started on Linux
// without the Windows launcher).
#pragma once

#include <optional>

namespace scrivelle {

enum class RequestedWindow { Normal, Maximized, Minimized };

// The state for a show command (handed_over.h): SW_SHOWMAXIMIZED (3) and
// SW_SHOWMINNOACTIVE (7) alone ask for another state than the normal one.
RequestedWindow WindowForShowCommand(std::optional<int> show);

// The state that the process that started the program asked for.
RequestedWindow TakeRequestedWindow();

} // namespace scrivelle
