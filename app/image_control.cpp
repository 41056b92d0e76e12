#include "image_control.h"
#include "plot_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Frames a second the screen shows; 60 where it does not say.
double RefreshRate(const QScreen* screen)
{
    return screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
}

// How long a repaint waits for the window's update: two frame intervals of the
// screen, so that one missed frame does not count as late, and at most the 100 ms
// after which QtWayland gives up on a compositor's frame callback itself.
std::chrono::milliseconds UpdateBound(const QScreen* screen)
{
    constexpr std::chrono::milliseconds Longest{100};
    return std::min(Longest, std::chrono::milliseconds(static_cast<int>(std::ceil(2000 / RefreshRate(screen)))));
}

// How far apart two repaints are at least: three quarters of a frame interval.
// Under X11 the window's update comes 5 ms after it was asked for (Qt's timer,
// QT_QPA_UPDATE_IDLE_TIME), three times in a frame at 60 Hz, and each repaint
// there waits for the X server to answer; a compositor's frame callback comes
// about a frame interval after the last, sometimes a little early, and is not
// held back.
std::chrono::milliseconds RepaintSpacing(const QScreen* screen)
{
    return std::chrono::milliseconds(static_cast<int>(750 / RefreshRate(screen)));
}

}  // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted below, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // QtWayland 6.4 drops the window's update when the compositor's frame
    // callback comes more than 100 ms late ("Didn't receive frame callback in
    // time"), and no later one follows: seen under a nested Weston whose host
    // paused, and a compositor holds frame callbacks back from a hidden window.
    // Without this timer the picture would then stay as it was for good.
    UpdateLate.setSingleShot(true);
    connect(&UpdateLate, &QTimer::timeout, this, &ImageControl::UpdateCame);
    RepaintHeld.setSingleShot(true);
    RepaintHeld.setTimerType(Qt::PreciseTimer);
    connect(&RepaintHeld, &QTimer::timeout, this, &ImageControl::RepaintDue);
}

void ImageControl::NewFrame(const std::uint32_t* pixels, std::ptrdiff_t pixelsPerRow, unsigned long long version)
{
    if (version == Version && pixels == Frame)
        return;
    Frame = pixels;
    FramePixelsPerRow = pixelsPerRow;
    Version = version;
    FrameWaits = true;
    if (!ChangesWait || OwnPicture.isNull())
        TakeFrame();
}

void ImageControl::ShowLastFrame()
{
    TakeFrame();
    if (!Unshown.isEmpty())
        repaint(Unshown);
}

void ImageControl::TakeFrame()
{
    if (!FrameWaits)
        return;
    FrameWaits = false;
    const bool first = OwnPicture.isNull();
    if (first) {
        OwnPicture = QImage(PictureWidth, PictureHeight, QImage::Format_RGB32);
        OwnPicture.fill(Qt::white);
    }
    PictureChanges changes;
    CopyFrameChanges(Frame, FramePixelsPerRow, PixelsOf(OwnPicture), PixelsPerRow(OwnPicture), changes);
    QRegion changed;
    if (first)
        changed = rect();
    else
        changes.ForEachRect([&](const PictureRect& part) { changed += QRect(part.Left, part.Top, part.Width, part.Height); });
    Unshown += changed;
    if (ChangesWait)
        return;
    // Shown at once. The next frame is taken when the window is ready for
    // another, as after a repaint, also where nothing changed or the repaint
    // does not come (a hidden window): a run of still frames is compared once
    // a frame of the screen, not at every step.
    update(changed);
    SinceRepaint.start();
    ChangesWait = true;
    AskWindowForUpdate();
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (OwnPicture.isNull()) {
        painter.fillRect(event->rect(), palette().window());
    } else {
        // The region is not one rectangle where the opaque group box lies over the
        // image; clipped to such a region, drawImage blends pixel by pixel on
        // worker threads. Clipped to one rectangle at a time, it copies rows. The
        // whole picture is drawn each time, only clipped, so that at any device
        // pixel ratio a part maps to the same screen pixels as in a full repaint.
        for (const QRect& part : event->region()) {
            painter.setClipRect(part);
            painter.drawImage(0, 0, OwnPicture);
        }
    }
    // Whatever asked for this repaint, the picture is now shown here. The part
    // under an opaque sibling is never painted from the picture.
    Unshown -= event->region();
    Unshown &= visibleRegion();
    SinceRepaint.start();
    ChangesWait = true;
    AskWindowForUpdate();
}

void ImageControl::AskWindowForUpdate()
{
    QWindow* window = this->window()->windowHandle();
    if (!window)
        return;
    if (window != WatchedWindow) {
        window->installEventFilter(this);
        WatchedWindow = window;
    }
    UpdateAsked = true;
    window->requestUpdate();
    UpdateLate.start(UpdateBound(window->screen()));
}

void ImageControl::UpdateCame()
{
    UpdateLate.stop();
    UpdateAsked = false;
    if (!ChangesWait || RepaintHeld.isActive())
        return;
    const auto held = RepaintSpacing(screen()) - std::chrono::milliseconds(SinceRepaint.elapsed());
    if (held.count() > 0)
        RepaintHeld.start(held);
    else
        RepaintDue();
}

void ImageControl::RepaintDue()
{
    ChangesWait = false;
    TakeFrame();
    if (!Unshown.isEmpty())
        update(Unshown);
}

bool ImageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != WatchedWindow)
        return false;
    switch (event->type()) {
    case QEvent::UpdateRequest:
        if (!UpdateAsked)
            return false;
        UpdateCame();
        // The update was ours; passed on, it would repaint the whole window.
        return true;
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Resize:
        // The window repaints now: with it, what the image has not shown yet, and
        // until it has, what changes.
        RepaintDue();
        return false;
    default:
        return false;
    }
}
