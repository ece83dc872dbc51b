#include "app/display_loss.h"

#include "app/session_signals.h"

#include <cstdio>
#include <cstdlib>

namespace scrivelle {

namespace {

std::function<bool()>* gWriteBack = nullptr;

// Runs first among the exit handlers: it was registered after Qt's.
void WriteBackAtExit()
{
    std::function<bool()>* writeBack = gWriteBack;
    if (!writeBack) return;
    gWriteBack = nullptr;
    const bool safe = (*writeBack)();
    std::fflush(nullptr);
    // The rest of the exit would run Qt's clean-up, which talks to the
    // display that is gone.
    std::_Exit(safe ? 0 : 1);
}

} // namespace

DisplayLoss::DisplayLoss(std::function<bool()> writeBack) : writeBack_(std::move(writeBack))
{
    static const bool registered = std::atexit(WriteBackAtExit) == 0;
    if (!registered) return;
    // A write to the broken connection reports an error to Qt instead of
    // ending the program before the text is written.
    platform::SurviveBrokenConnections();
    gWriteBack = &writeBack_;
}

DisplayLoss::~DisplayLoss() { gWriteBack = nullptr; }

} // namespace scrivelle
