// Where a thread runs. A new thread starts on the processor of the thread
// that made it, and until the scheduler spreads them the two share that
// processor: work meant to run beside its maker would run in turn with it.
// So a thread that works beside its maker first leaves the maker's
// processor for the others the program may use.
#pragma once

namespace scrivelle {

// The processor the calling thread runs on; -1 where the system does not
// tell.
int CurrentProcessor();

// Keeps the calling thread off `processor` (none when negative) when the
// program may use another one; otherwise changes nothing.
void LeaveProcessor(int processor);

} // namespace scrivelle
