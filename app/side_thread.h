// A short task of the start-up on a thread of its own, beside the main
// thread. A new thread starts on the processor of the thread that made it,
// and until the scheduler spreads them the two share that processor: the
// font configuration, read while the toolkit starts, would then delay the
// toolkit's start by its own length. So before the task begins, its thread
// leaves its maker's processor for the others the program may use; with
// only one, it stays.
#pragma once

#include <functional>
#include <thread>

namespace scrivelle {

std::thread StartBeside(std::function<void()> task);

// The same, leaving the processor numbered `processor` (where the maker
// runs; none when negative). Linux numbers its processors; elsewhere the
// thread starts wherever the system puts it.
std::thread StartAwayFrom(int processor, std::function<void()> task);

} // namespace scrivelle
