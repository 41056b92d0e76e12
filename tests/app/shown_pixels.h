#pragma once

#include "image_control.h"
#include "main_window.h"

#include <QBackingStore>
#include <QGroupBox>
#include <QImage>
#include <QPainter>

// What the window shows of its image, for tests that compare it with the picture.

// The window's pixels under the image as its backing store holds them: what was
// painted and flushed last, in device pixels (QWidget::grab would paint afresh).
// Null where the backing store is not an image.
inline QImage ShownImage(TForm1& form)
{
    QPaintDevice* device = form.backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return {};
    const auto* store = static_cast<const QImage*>(device);
    const qreal ratio = form.devicePixelRatio();
    const QRect image = form.Image1->geometry();
    QImage shown = store->copy(QRect(image.topLeft() * ratio, image.size() * ratio)).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);  // compared pixel by pixel
    return shown;
}

// Blanks where the thickness group covers the image, in an image of the image's
// pixels enlarged by the window's pixel ratio.
inline void BlankCovered(TForm1& form, QImage& image)
{
    const qreal ratio = form.devicePixelRatio();
    const QRect covered = form.GroupBox3->geometry().intersected(form.Image1->geometry())
                              .translated(-form.Image1->pos());
    QPainter blank(&image);
    blank.fillRect(QRect(covered.topLeft() * ratio, covered.size() * ratio), Qt::magenta);
}

// The picture as the window must show it, each pixel enlarged to ratio x ratio,
// blanked where the thickness group covers it; ShownImage blanked the same way.
inline bool ShowsPicture(TForm1& form)
{
    const QImage& picture = form.Image1->Picture();
    QImage expected = picture.scaled(picture.size() * form.devicePixelRatio(), Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
    QImage shown = ShownImage(form);
    BlankCovered(form, expected);
    BlankCovered(form, shown);
    return shown == expected;
}
