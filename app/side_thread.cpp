#include "app/side_thread.h"

#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace scrivelle {

namespace {

#ifdef __linux__
// Takes the calling thread off `processor`, when it may use others.
void Leave(int processor)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (processor < 0 || processor >= CPU_SETSIZE || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    if (!CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2) return;
    CPU_CLR(processor, &allowed);
    ::sched_setaffinity(0, sizeof allowed, &allowed);
}
#endif

} // namespace

std::thread StartAwayFrom(int processor, std::function<void()> task)
{
#ifdef __linux__
    return std::thread([processor, task = std::move(task)] {
        Leave(processor);
        task();
    });
#else
    (void)processor;
    return std::thread(std::move(task));
#endif
}

std::thread StartBeside(std::function<void()> task)
{
#ifdef __linux__
    return StartAwayFrom(::sched_getcpu(), std::move(task));
#else
    return StartAwayFrom(-1, std::move(task));
#endif
}

} // namespace scrivelle
