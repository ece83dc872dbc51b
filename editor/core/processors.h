// Where a thread runs. A new thread can start on the processor of the
// thread that made it (a scheduler that packs threads onto few processors
// puts it there, and runs it first), and until the scheduler spreads them
// the two share that processor: work meant to run beside its maker runs in
// turn with it, and the maker waits. So a thread that works beside its
// maker first leaves the maker's processor for the others the program may
// use.
#pragma once

#include <functional>
#include <thread>

namespace scrivelle {

// The processor the calling thread runs on; -1 where the system does not
// tell.
int CurrentProcessor();

// Keeps the calling thread off `processor` (none when negative) when the
// program may use another one; otherwise changes nothing.
void LeaveProcessor(int processor);

// A thread that leaves the processor numbered `processor` (where its maker
// runs; none when negative) before it runs `task`.
std::thread StartAwayFrom(int processor, std::function<void()> task);

// A thread that works beside the calling one: it leaves the caller's
// processor before it runs `task`.
std::thread StartBeside(std::function<void()> task);

} // namespace scrivelle
