// Other processes on Windows. The launcher whose process the program
// watches is a Linux process of Wine's; the Windows program is started by
// its host directly, with no launcher between them, and is never told of
// one: there is nothing to look at, and nothing is taken for ended.
#include "app/process_watch.h"

namespace scrivelle::platform {

bool ProcessRuns(long, unsigned long long) { return true; }
int WatchProcessEnd(long) { return -1; }
void StopWatchingProcessEnd(int) {}

} // namespace scrivelle::platform
