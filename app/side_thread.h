// A short task of the start-up on a thread of its own, beside the main
// thread. Before the task begins, its thread leaves its maker's processor
// (core/processors.h): the font configuration, read while the toolkit
// starts, could otherwise share the main thread's processor and delay the
// toolkit's start by its own length.
#pragma once

#include <functional>
#include <thread>

namespace scrivelle {

std::thread StartBeside(std::function<void()> task);

// The same, leaving the processor numbered `processor` (where the maker
// runs; none when negative).
std::thread StartAwayFrom(int processor, std::function<void()> task);

} // namespace scrivelle
