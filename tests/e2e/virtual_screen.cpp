/*
 * Starts a private Xvfb server and plays user, window manager and observer on it, through Xlib
 * calls and xdotool. The constructor launches the server, learns its display number over a pipe
 * and opens the Xlib connection that the window methods share. Programs join the same display
 * through the DISPLAY entry from DisplayVariable. A test normally finds its window by title first
 * and passes the id on to the capture, ping and close methods.
 */
#include "virtual_screen.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace {

// A window that goes while it is looked at is an answer, not a failure.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    // Xlib's default handler would end the test process. With this one, a failed request shows
    // only in its call's zero or null result.
    return 0;
}

// Depth first: a child's own title is compared before its subtree is searched, and the match must
// be exact. `parent` itself is not compared; 0 means no match.
Window FindByTitle(Display* connection, Window parent, const std::string& title)
{
    Window root, grandparent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(connection, parent, &root, &grandparent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(connection, children[i], &name) && name) {
            if (title == name)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = FindByTitle(connection, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

VirtualScreen::VirtualScreen(QSize size)
{
    // Xvfb picks a free display and writes its number to descriptor 3.
    int pipeFds[2];
    // Close-on-exec keeps both ends out of started programs; only the copy that ChildProcess
    // places on descriptor 3 survives the exec.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    // The depth of 24 matters to Capture and CoverForAMoment, which treat a pixel as 0xRRGGBB.
    Server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                 std::to_string(size.width()) + "x" + std::to_string(size.height()) + "x24",
                                 "-nolisten", "tcp"},
        std::vector<std::string>{}, pipeFds[1]);
    // Closed before reading: while the test held a write end, an Xvfb that died early would never
    // give end of file, and the read below would block forever.
    close(pipeFds[1]);
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    DisplayName = ":" + number;
    XSetErrorHandler(IgnoreXErrors);
    Connection = XOpenDisplay(DisplayName.c_str());
    if (!Connection)
        throw std::runtime_error("cannot connect to Xvfb on " + DisplayName);
}

VirtualScreen::~VirtualScreen()
{
    // Closed here while the server still runs, because Server is destroyed only after this body.
    if (Connection)
        XCloseDisplay(Connection);
}

std::string VirtualScreen::DisplayVariable() const
{
    return "DISPLAY=" + DisplayName;
}

Window VirtualScreen::FindWindow(const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const Window window = FindByTitle(Connection, DefaultRootWindow(Connection), title);
        // A window can carry its title before it is mapped, so the search goes on until it is
        // viewable too. Even a zero timeout gets one look.
        if (window && IsShown(window))
            return window;
        if (std::chrono::steady_clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool VirtualScreen::IsShown(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(Connection, window, &attributes) && attributes.map_state == IsViewable;
}

QPoint VirtualScreen::Origin(Window window)
{
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(Connection, window, DefaultRootWindow(Connection), 0, 0, &x, &y, &child);
    return {x, y};
}

QImage VirtualScreen::Capture(Window window, QRect area)
{
    // The server refuses an area reaching outside the window, or a window not viewable; the null
    // result becomes a null image.
    XImage* shot = XGetImage(Connection, window, area.x(), area.y(), area.width(), area.height(), AllPlanes, ZPixmap);
    if (!shot)
        return {};
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            image.setPixel(x, y, 0xff000000u | XGetPixel(shot, x, y));
    XDestroyImage(shot);
    return image;
}

// `position` is in screen coordinates, which match window coordinates only for a window at the
// corner. A timeout gives an empty optional, which also differs from 0 and so throws like a failed
// exit.
void VirtualScreen::Click(QPoint position)
{
    ChildProcess xdotool({"xdotool", "mousemove", "--sync", std::to_string(position.x()),
                          std::to_string(position.y()), "click", "1"},
                         {DisplayVariable()});
    // A bound against a hung xdotool only; a click takes milliseconds.
    if (xdotool.WaitForExit(std::chrono::seconds(60)) != 0)
        throw std::runtime_error("xdotool could not click");
}

void VirtualScreen::CoverForAMoment(QRect area)
{
    // Painted by the X server as it is mapped, so that what the windows under it
    // fail to repaint shows. Xvfb's 24-bit visual takes the RGB value as the pixel.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = CoverColour & RGB_MASK;
    const Window cover = XCreateWindow(Connection, DefaultRootWindow(Connection), area.x(), area.y(), area.width(),
                                       area.height(), 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(Connection, cover);
    XSync(Connection, False);
    XDestroyWindow(Connection, cover);
    // On return the server has removed the cover and exposed what lay beneath, but the programs
    // may not have repainted yet.
    XSync(Connection, False);
}

bool VirtualScreen::Handled(Window window, std::chrono::milliseconds timeout)
{
    // Qt answers a ping by sending it on to the root window, for the clients
    // that select StructureNotify there (Qt 6.4; a window manager's own
    // selection, SubstructureRedirect, is taken by none here).
    const Window root = DefaultRootWindow(Connection);
    // Selected before the ping is sent, or a quick answer could be missed.
    XSelectInput(Connection, root, StructureNotifyMask);
    const Atom ping = XInternAtom(Connection, "_NET_WM_PING", False);
    // A fresh number per ping: if ping 1 timed out and its answer comes during ping 2, 1 differs
    // from 2 and it is dropped.
    const long token = ++Pings;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(Connection, window, False, NoEventMask, &event);
    XSync(Connection, False);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // XNextEvent blocks on an empty queue, so XPending guards it to keep the deadline.
        while (XPending(Connection)) {
            XEvent answer;
            XNextEvent(Connection, &answer);
            if (answer.type == ClientMessage && answer.xclient.window == root &&
                answer.xclient.data.l[0] == static_cast<long>(ping) && answer.xclient.data.l[1] == token)
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string VirtualScreen::Windows()
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::string lines;
    if (!XQueryTree(Connection, DefaultRootWindow(Connection), &root, &parent, &children, &count))
        return lines;
    const Atom pidAtom = XInternAtom(Connection, "_NET_WM_PID", False);
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        const bool named = XFetchName(Connection, children[i], &name) && name;
        long pid = 0;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* value = nullptr;
        // A missing property still returns Success, with no value, and the pid stays 0.
        if (XGetWindowProperty(Connection, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &value) == Success && value) {
            // Xlib returns 32-bit format items as longs, even where long has 64 bits.
            if (items == 1)
                pid = *reinterpret_cast<long*>(value);
            XFree(value);
        }
        lines += std::to_string(children[i]) + " \"" + (named ? name : "") + "\" pid " + std::to_string(pid) +
                 (IsShown(children[i]) ? " shown\n" : " not shown\n");
        if (named)
            XFree(name);
    }
    if (children)
        XFree(children);
    return lines;
}

// Asks as a window manager's close button does, so the program may finish its run first; XSync
// makes sure the request has reached the server on return.
void VirtualScreen::RequestClose(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(Connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(Connection, window, False, NoEventMask, &event);
    XSync(Connection, False);
}
