// The end of the user's session: SIGTERM, SIGHUP and the session manager's
// request to save run the window's close sequence, so that the script is
// written back before the program goes. Nobody can be asked then: where
// the script may not or cannot get the text (another program changed it,
// the load could not read it, its write failed, there is no script path)
// the text goes to a copy (Form1::closeUnattended, by the close's rule in
// commands/close_rule.h).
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
