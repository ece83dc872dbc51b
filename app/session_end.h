// The end of the user's session: SIGTERM, SIGHUP and the session manager's
// request to save run the window's close sequence, so that the script is
// written back before the program goes. Nobody can be asked then: a script
// that the close may not write over without asking (another program changed
// it, or the load could not read it) is left as it is, and the text goes to
// a copy beside it (Form1::closeUnattended).
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QSessionManager;

namespace scrivelle {

class SessionEnd : public QObject {
    Q_OBJECT
public:
    // `close` runs the close sequence without asking anyone and tells
    // whether the window closed.
    explicit SessionEnd(std::function<bool()> close, QObject* parent = nullptr);
    ~SessionEnd() override;

private:
    void signalArrived();
    void commitData(QSessionManager& manager);

    std::function<bool()> close_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace scrivelle
