/*
 * Catches whatever the handler throws and returns false only after the modal failure box is
 * dismissed.
 */
#include "app/handler.h"

#include "app/failure_box.h"

#include <exception>

namespace scrivelle {

bool RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        ShowFailure(std::current_exception());
        return false;
    }
}

} // namespace scrivelle
