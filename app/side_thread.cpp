/*
 * Starts a task on a new thread, which the caller must join or detach.
 */
#include "app/side_thread.h"

#include "core/processors.h"

#include <utility>

namespace scrivelle {

std::thread StartAwayFrom(int processor, std::function<void()> task)
{
    return std::thread([processor, task = std::move(task)] {
        LeaveProcessor(processor);
        task();
    });
}

// The processor is read on the caller's thread, since the new one may run elsewhere.
std::thread StartBeside(std::function<void()> task) { return StartAwayFrom(CurrentProcessor(), std::move(task)); }

} // namespace scrivelle
