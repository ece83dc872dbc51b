// Every handler of the program's windows (menu items, the OK button, the
// close) runs through here: a failure it raises is shown in the failure box
// where it happened, the handler's work stops there, and the program goes
// on. No exception leaves a handler into Qt's event loop.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace scrivelle {

// Runs the handler. Returns true when it ran to its end, false when it
// failed (the failure has been shown then).
bool RunHandler(const std::function<void()>& handler);

// The handler, taking the same arguments, for connecting to a signal.
template <class F>
auto Handler(F handler)
{
    return [handler = std::move(handler)](auto&&... args)
        requires std::is_invocable_v<const F&, decltype(args)...>
    { RunHandler([&] { handler(std::forward<decltype(args)>(args)...); }); };
}

} // namespace scrivelle
