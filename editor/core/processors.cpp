/*
 * Starts threads that, on Linux, drop their maker's processor from their own affinity mask before
 * they run the task.
 */
#include "core/processors.h"

#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace scrivelle {

#ifdef __linux__

int CurrentProcessor() { return ::sched_getcpu(); }

void LeaveProcessor(int processor)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (processor < 0 || processor >= CPU_SETSIZE || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    // With only one processor allowed, clearing it would leave an empty mask.
    if (!CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2) return;
    CPU_CLR(processor, &allowed);
    ::sched_setaffinity(0, sizeof allowed, &allowed);
}

#else

int CurrentProcessor() { return -1; }

void LeaveProcessor(int) {}

#endif

std::thread StartAwayFrom(int processor, std::function<void()> task)
{
    return std::thread([processor, task = std::move(task)] {
        LeaveProcessor(processor);
        task();
    });
}

// The number is read here, on the maker's thread, before the new one exists.
std::thread StartBeside(std::function<void()> task) { return StartAwayFrom(CurrentProcessor(), std::move(task)); }

} // namespace scrivelle
