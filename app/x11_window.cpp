#include "x11_window.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>

namespace {

// Another client may destroy the window (XDestroyWindow, `xdotool windowclose`).
// X11 then tells the program with a DestroyNotify, which Qt does not act on:
// the program went on with no window until killed. It is closed instead,
// which ends the program once the runs are over.
class DestroyedWindowWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit DestroyedWindowWatch(QWidget& window) : QObject(&window), Watched(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == Watched.internalWinId())
            QMetaObject::invokeMethod(&Watched, &QWidget::close, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget& Watched;
};

}  // namespace

void AdaptToX11(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    // X11 repeats a held key as release-press pairs with one time stamp; Qt's
    // xcb plugin takes the release for a real one when it reads it before the
    // press, as it often does while a run keeps the event loop busy: Space
    // held on "Start" clicked it again and again. With detectable auto-repeat
    // the server sends the repeated presses alone, and one release at the end.
    if (Display* display = x11->display())
        XkbSetDetectableAutoRepeat(display, True, nullptr);
    qGuiApp->installNativeEventFilter(new DestroyedWindowWatch(window));
}
