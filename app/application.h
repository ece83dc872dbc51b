// The application object: the message loop's top-level handler shows in the
// failure box any failure that an event handler lets through (the window's
// own handlers show theirs where they run), and the program goes on.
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
