#pragma once

#include "child_process.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <memory>
#include <string>

struct _XDisplay;

// An X window id. Xlib's own header stays out of the tests: its macros clash with them.
using Window = unsigned long;

// An X server of the test's own (Xvfb on a free display) and a connection to it,
// with what a test needs to see and use the windows on it.
class VirtualScreen {
public:
    // The colour a cover paints, one the program never draws.
    static constexpr QRgb CoverColour = 0xff00ffff;

    // `size`: of the screen, in device pixels; a window at a device pixel ratio
    // of 2 needs more than the default.
    explicit VirtualScreen(QSize size = {1280, 1024});
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // "DISPLAY=:N", for the programs that are to show their windows here.
    std::string DisplayVariable() const;

    // The top-level window with this title, or 0 if none appears within `timeout`.
    Window FindWindow(const std::string& title, std::chrono::milliseconds timeout);
    bool IsShown(Window window);
    // Screen position of the window's top-left client pixel.
    QPoint Origin(Window window);
    // The pixels of `area` (window coordinates) as shown; a null image if the
    // window is gone.
    QImage Capture(Window window, QRect area);

    // A left click at a screen position, made with xdotool as a user's mouse
    // would; done when xdotool has delivered it.
    void Click(QPoint position);
    // Lays a window of another client over `area` (screen coordinates), painted
    // in CoverColour, and takes it away again, so that the windows under it must
    // repaint what it uncovers; done when the X server has done both.
    void CoverForAMoment(QRect area);
    // Whether the window's program has handled every event sent to the window
    // so far: it answers a _NET_WM_PING, as a window manager asks of a window it
    // suspects hung, after all the events queued before it. False if no answer
    // comes within `timeout`.
    bool Handled(Window window, std::chrono::milliseconds timeout);
    // Every top-level window on the screen, a line each: its id, title, the
    // process id its program gave it (_NET_WM_PID) and whether it is shown.
    std::string Windows();
    // Asks the window to close, as a window manager does for the title bar's
    // close button; done when the X server has passed the request on.
    void RequestClose(Window window);

private:
    std::unique_ptr<ChildProcess> Server;
    std::string DisplayName;
    _XDisplay* Connection = nullptr;
    long Pings = 0;
};
