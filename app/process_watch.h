// What the program can tell of another process of the system, behind one
// file per system (app/platform/): whether it still runs, and a descriptor
// that says the moment it ends. The launcher's watch (host_watch.h) works
// over these alone.
#pragma once

namespace scrivelle::platform {

// Whether the process `id` runs (it is there and has not ended) and is the
// one that started at `start`, in clock ticks since the system started, and
// not a later one that got the same id.
bool ProcessRuns(long id, unsigned long long start);

// A descriptor that becomes readable the moment the process ends, for the
// message loop to watch; -1 where the system gives none (the process is
// then looked at from time to time with ProcessRuns).
int WatchProcessEnd(long id);
// Closes what WatchProcessEnd gave (-1 is nothing).
void StopWatchingProcessEnd(int descriptor);

} // namespace scrivelle::platform
