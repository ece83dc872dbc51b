// Other processes on Linux: their stat line in /proc, and a process
// descriptor (pidfd_open) that becomes readable when the process ends.
#include "app/process_watch.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <sys/syscall.h>
#include <unistd.h>

namespace scrivelle::platform {

bool ProcessRuns(long id, unsigned long long start)
{
    std::ifstream in("/proc/" + std::to_string(id) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    // After the name: field 3 is the state, field 22 the start time.
    std::size_t at = close + 1;
    std::string_view fields[20];
    for (std::string_view& field : fields) {
        while (at < stat.size() && stat[at] == ' ') ++at;
        const std::size_t end = std::min(stat.find(' ', at), stat.size());
        field = std::string_view(stat).substr(at, end - at);
        at = end;
    }
    if (fields[0] == "Z" || fields[0] == "X") return false;
    const std::string_view started = fields[19];
    unsigned long long ticks = 0;
    const auto [end, error] = std::from_chars(started.data(), started.data() + started.size(), ticks);
    return error == std::errc() && end == started.data() + started.size() && !started.empty() && ticks == start;
}

int WatchProcessEnd(long id) { return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0)); }

void StopWatchingProcessEnd(int descriptor)
{
    if (descriptor >= 0) ::close(descriptor);
}

} // namespace scrivelle::platform
