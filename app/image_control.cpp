#include "image_control.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Columns compared as one piece: the changed area is, per band, the rows from
// the first to the last that changed, so a moving pulse repaints a few narrow
// bands rather than everything between it and a reflection of it.
constexpr int BandWidth = 32;

// How long a repaint waits for the compositor's request: two frame intervals of
// the screen, so that one missed frame does not count as late, and at most the
// 100 ms after which QtWayland gives up on a frame callback itself.
std::chrono::milliseconds CompositorBound(const QScreen* screen)
{
    constexpr std::chrono::milliseconds Longest{100};
    const double rate = screen ? screen->refreshRate() : 0;
    if (rate <= 0)
        return Longest;
    return std::min(Longest, std::chrono::milliseconds(static_cast<int>(std::ceil(2000 / rate))));
}

}  // namespace

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent), PacedByCompositor(QGuiApplication::platformName().startsWith("wayland"))
{
    // Every pixel is painted below, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // QtWayland 6.4 drops the window's update request when the compositor's frame
    // callback comes more than 100 ms late ("Didn't receive frame callback in
    // time"), and no later request follows: seen under a nested Weston whose host
    // paused, and a compositor holds frame callbacks back from a hidden window.
    // Without this timer the picture would then stay as it was for good.
    CompositorLate.setSingleShot(true);
    connect(&CompositorLate, &QTimer::timeout, this, &ImageControl::CompositorReady);
}

void ImageControl::CopyFrom(const QImage& plotBitmap)
{
    QRegion changed;
    if (OwnPicture.isNull()) {
        OwnPicture = QImage(size(), QImage::Format_RGB32);
        OwnPicture.fill(Qt::white);
        CopyChanges(plotBitmap);
        changed = rect();
    } else {
        changed = CopyChanges(plotBitmap);
    }
    if (WaitingForCompositor)
        Unshown += changed;
    else
        update(changed);
}

void ImageControl::ShowLastFrame()
{
    if (Unshown.isEmpty())
        return;
    CompositorLate.stop();
    WaitingForCompositor = false;
    repaint(std::exchange(Unshown, QRegion()));
}

// The copy of the field plot's step 5 (CopyFrame), row by row, with each row
// first compared with the picture: a row that is the same is neither copied nor
// repainted, and within a changed row only the bands that differ are.
QRegion ImageControl::CopyChanges(const QImage& plotBitmap)
{
    Q_ASSERT(plotBitmap.format() == QImage::Format_RGB32 && OwnPicture.format() == QImage::Format_RGB32);
    const int columns = std::min(plotBitmap.width(), OwnPicture.width());
    const int rows = std::min(plotBitmap.height(), OwnPicture.height());
    const int bands = (columns + BandWidth - 1) / BandWidth;
    ChangedRows.assign(bands, {rows, -1});
    for (int y = 0; y < rows; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(plotBitmap.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(OwnPicture.scanLine(y));
        if (std::memcmp(target, source, columns * sizeof(QRgb)) == 0)
            continue;
        for (int band = 0; band < bands; ++band) {
            const int left = band * BandWidth, width = std::min(BandWidth, columns - left);
            if (std::memcmp(target + left, source + left, width * sizeof(QRgb)) == 0)
                continue;
            std::memcpy(target + left, source + left, width * sizeof(QRgb));
            ChangedRows[band].First = std::min(ChangedRows[band].First, y);
            ChangedRows[band].Last = y;
        }
    }
    QRegion changed;
    for (int band = 0; band < bands; ++band) {
        const RowSpan span = ChangedRows[band];
        if (span.First <= span.Last) {
            const int left = band * BandWidth;
            changed += QRect(left, span.First, std::min(BandWidth, columns - left), span.Last - span.First + 1);
        }
    }
    return changed;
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
    if (!PacedByCompositor)
        return;
    // The window's update request is delivered when the compositor has shown this
    // repaint and is ready for the next one.
    QWindow* window = this->window()->windowHandle();
    if (!window)
        return;
    if (window != WatchedWindow) {
        window->installEventFilter(this);
        WatchedWindow = window;
    }
    WaitingForCompositor = true;
    window->requestUpdate();
    CompositorLate.start(CompositorBound(window->screen()));
}

void ImageControl::CompositorReady()
{
    CompositorLate.stop();
    WaitingForCompositor = false;
    if (!Unshown.isEmpty())
        update(std::exchange(Unshown, QRegion()));
}

bool ImageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != WatchedWindow)
        return false;
    switch (event->type()) {
    case QEvent::UpdateRequest:
        if (!WaitingForCompositor)
            return false;
        CompositorReady();
        // The request was ours; passed on, it would repaint the whole window.
        return true;
    case QEvent::Expose:
    case QEvent::Show:
    case QEvent::Resize:
        // A new surface state: the request waited for may never come.
        if (WaitingForCompositor)
            CompositorReady();
        return false;
    default:
        return false;
    }
}
