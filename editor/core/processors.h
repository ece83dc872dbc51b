// Where a thread runs. A new thread can start on the processor of the
// thread that made it (a scheduler that packs threads onto few processors
// puts it there, and runs it first), and until the scheduler spreads them
// the two share that processor: work meant to run beside its maker runs in
// turn with it, and the maker waits. So a thread that works beside its
// maker first leaves the maker's processor for the others the program may
// use.
#pragma once

namespace scrivelle {

// The processor the calling thread runs on; -1 where the system does not
// tell.
int CurrentProcessor();

// Keeps the calling thread off `processor` (none when negative) when the
// program may use another one; otherwise changes nothing.
void LeaveProcessor(int processor);

} // namespace scrivelle
