// The application object: the message loop's top-level handler shows every
// failure that an event handler lets through in the failure box, and the
// program goes on.
#pragma once

#include <QApplication>

namespace scrivelle {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace scrivelle
