/*
 * Wraps Qt's event delivery in a catch-all; an event whose handler threw is reported to its sender
 * as handled.
 */
#include "app/application.h"

#include "app/failure_box.h"

namespace scrivelle {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowFailure(std::current_exception());
        return true;
    }
}

} // namespace scrivelle
