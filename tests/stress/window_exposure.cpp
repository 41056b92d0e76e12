/*
 * Opens its own X connection, notes the window's geometry, then makes a change and its reverse as
 * two separate steps. The call blocks until both are done, and throws if the display cannot be
 * opened.
 */
#include "window_exposure.h"

#include <X11/Xlib.h>

#include <stdexcept>
#include <thread>

void ChangeExposure(const std::string& display, unsigned long window, Exposure change)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        throw std::runtime_error("cannot connect to " + display);
    XWindowAttributes was;
    // Read before any change, because the second half of a resize or move restores these values.
    XGetWindowAttributes(connection, window, &was);
    // Each half reaches the server, and the program sees it, before the other.
    const auto apply = [connection](auto action) {
        action();
        // XSync waits until the server has processed the request; the pause then gives the program
        // time to react.
        XSync(connection, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    switch (change) {
    case Exposure::UnmapAndMap:
        apply([&] { XUnmapWindow(connection, window); });
        apply([&] { XMapWindow(connection, window); });
        break;
    case Exposure::ShrinkAndRestore:
        apply([&] { XResizeWindow(connection, window, was.width / 3, was.height / 3); });
        apply([&] { XResizeWindow(connection, window, was.width, was.height); });
        break;
    case Exposure::MoveAwayAndBack:
        apply([&] { XMoveWindow(connection, window, was.width * 2 / 3, was.height * 2 / 3); });
        apply([&] { XMoveWindow(connection, window, was.x, was.y); });
        break;
    }
    XCloseDisplay(connection);
}
