#include "image_control.h"

#include "frame_copy.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent), PacedByCompositor(QGuiApplication::platformName().startsWith("wayland"))
{
    // Every pixel is painted below, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageControl::CopyFrom(const QImage& plotBitmap)
{
    if (OwnPicture.isNull()) {
        OwnPicture = QImage(size(), QImage::Format_RGB32);
        OwnPicture.fill(Qt::white);
    }
    CopyFrame(plotBitmap, OwnPicture);
    if (WaitingForCompositor) {
        PictureNotShown = true;
        return;
    }
    update();
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (OwnPicture.isNull()) {
        painter.fillRect(event->rect(), palette().window());
    } else {
        // The region is not one rectangle where the opaque group box lies over the
        // image; clipped to such a region, drawImage blends pixel by pixel on
        // worker threads. Clipped to one rectangle at a time, it copies rows.
        for (const QRect& part : event->region()) {
            painter.setClipRect(part);
            painter.drawImage(part, OwnPicture, part);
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
}

bool ImageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != WatchedWindow || event->type() != QEvent::UpdateRequest || !WaitingForCompositor)
        return false;
    WaitingForCompositor = false;
    if (PictureNotShown) {
        PictureNotShown = false;
        update();
    }
    // The request was ours; passed on, it would repaint the whole window.
    return true;
}
