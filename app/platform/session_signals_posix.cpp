// The session's signals on POSIX systems: SIGTERM and SIGHUP write a byte to
// a pipe that the message loop watches; SIGPIPE is caught by a handler that
// does nothing.
#include "app/session_signals.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace scrivelle::platform {

namespace {

// The signal handler only writes a byte here; the message loop reads it.
int gPipe[2] = {-1, -1};

void OnSessionSignal(int sig)
{
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const auto written = ::write(gPipe[1], &byte, 1);
}

// A handler, not SIG_IGN, so that programs started from here get the usual
// SIGPIPE.
void IgnorePipe(int) {}

void Catch(int sig, void (*handler)(int))
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

} // namespace

int CatchSessionEndSignals()
{
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
    if (gPipe[0] < 0) return -1;
    Catch(SIGTERM, OnSessionSignal);
    Catch(SIGHUP, OnSessionSignal);
    return gPipe[0];
}

void TakeSessionEndSignals()
{
    char bytes[16];
    while (gPipe[0] >= 0 && ::read(gPipe[0], bytes, sizeof bytes) > 0) {
    }
}

void ReleaseSessionEndSignals()
{
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
}

void SurviveBrokenConnections() { Catch(SIGPIPE, IgnorePipe); }

} // namespace scrivelle::platform
