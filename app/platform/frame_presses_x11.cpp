// Presses on a window's frame under X11: the window manager's WM_TAKE_FOCUS
// while the pointer is on the frame, turned into a press outside the
// window's client area.
#include "app/frame_presses.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

#include <xcb/xcb.h>

namespace scrivelle::platform {

namespace {

class FramePressFilter : public QAbstractNativeEventFilter {
public:
    explicit FramePressFilter(xcb_connection_t* connection)
        : connection_(connection),
          // Asked now, read when the first message comes: by then the
          // answers are there, and the start waits for no round trip.
          protocolsCookie_(xcb_intern_atom(connection, 1, 12, "WM_PROTOCOLS")),
          takeFocusCookie_(xcb_intern_atom(connection, 1, 13, "WM_TAKE_FOCUS"))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        learnAtoms();
        if (m->format != 32 || protocols_ == XCB_ATOM_NONE || m->type != protocols_ ||
            m->data.data32[0] != takeFocus_)
            return false;
        QWidget* window = QWidget::find(WId(m->window));
        if (!window || !window->isWindow() || !window->isVisible()) return false;
        // The pointer on the frame, not inside: a press in the client area
        // reaches the window itself.
        const QPoint at = QCursor::pos();
        if (!window->frameGeometry().contains(at) || window->geometry().contains(at)) return false;
        QMouseEvent press(QEvent::NonClientAreaMouseButtonPress, QPointF(window->mapFromGlobal(at)), QPointF(at),
                          Qt::LeftButton, Qt::LeftButton, QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(window, &press);
        return false; // Qt gives the window the keyboard as usual
    }

private:
    void learnAtoms()
    {
        if (learnt_) return;
        learnt_ = true;
        protocols_ = take(protocolsCookie_);
        takeFocus_ = take(takeFocusCookie_);
    }
    xcb_atom_t take(xcb_intern_atom_cookie_t cookie)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_;
    xcb_intern_atom_cookie_t protocolsCookie_;
    xcb_intern_atom_cookie_t takeFocusCookie_;
    bool learnt_ = false;
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t takeFocus_ = XCB_ATOM_NONE;
};

} // namespace

void PassOnFramePresses()
{
    static FramePressFilter* filter = nullptr;
    if (filter || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    filter = new FramePressFilter(x11->connection());
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

} // namespace scrivelle::platform
