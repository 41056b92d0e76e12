#include "image_control.h"

#include "frame_copy.h"

#include <QPaintEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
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
    update();
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (OwnPicture.isNull())
        painter.fillRect(event->rect(), palette().window());
    else
        painter.drawImage(event->rect(), OwnPicture, event->rect());
}
