#include "app/session_end.h"

#include "app/session_signals.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

namespace scrivelle {

SessionEnd::SessionEnd(std::function<bool()> close, QObject* parent) : QObject(parent), close_(std::move(close))
{
    if (const int fd = platform::CatchSessionEndSignals(); fd >= 0) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::signalArrived);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Direct, so that cancel() can run before the emission returns.
        connect(app, &QGuiApplication::commitDataRequest, this, &SessionEnd::commitData, Qt::DirectConnection);
    }
}

SessionEnd::~SessionEnd() { platform::ReleaseSessionEndSignals(); }

void SessionEnd::signalArrived()
{
    // Emptied first, or the still readable descriptor would fire the notifier again.
    platform::TakeSessionEndSignals();
    close_();
}

void SessionEnd::commitData(QSessionManager& manager)
{
#ifdef _WIN32
    // Windows' end of the session holds the windows' input back unless the
    // program asks to interact, and a write that fails shows its failure
    // box, which must be answered.
    manager.allowsInteraction();
#endif
    if (!close_()) manager.cancel();
}

} // namespace scrivelle
