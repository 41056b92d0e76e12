#pragma once

#include "image_control.h"
#include "main_window.h"

#include <QBackingStore>
#include <QGroupBox>
#include <QImage>
#include <QPainter>

// What the window shows of its image, for tests that compare it with the picture.
// The thickness group covers part of the image; there the window shows the group.

// The part of the image the thickness group covers, in the image's coordinates.
inline QRect CoveredPart(TForm1& form)
{
    return form.GroupBox3->geometry().intersected(form.Image1->geometry()).translated(-form.Image1->pos());
}

// Whether the window's pixels under the image, as its backing store holds them
// (what was painted and flushed last, in device pixels), show `picture` (the
// image's own unless given): each of its pixels as a ratio x ratio block, but
// where the thickness group covers it. False where the backing store is not an
// image of 32-bit pixels.
inline bool ShowsPicture(TForm1& form, const QImage& picture)
{
    QPaintDevice* device = form.backingStore()->paintDevice();
    if (device->devType() != QInternal::Image)
        return false;
    const auto* store = static_cast<const QImage*>(device);
    if (store->depth() != 32 || picture.isNull())
        return false;
    const int ratio = qRound(form.devicePixelRatio());  // the tests use whole ratios
    const QRect image = form.Image1->geometry();
    const QRect covered = CoveredPart(form);
    for (int y = 0; y < image.height() * ratio; ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(store->constScanLine(image.top() * ratio + y)) + image.left() * ratio;
        const auto* wanted = reinterpret_cast<const QRgb*>(picture.constScanLine(y / ratio));
        for (int x = 0; x < image.width() * ratio; ++x)
            if (((shown[x] ^ wanted[x / ratio]) & RGB_MASK) != 0 && !covered.contains(x / ratio, y / ratio))
                return false;
    }
    return true;
}

inline bool ShowsPicture(TForm1& form)
{
    return ShowsPicture(form, form.Image1->Picture());
}

// Blanks where the thickness group covers the image, in an image of the image's
// pixels enlarged by the window's pixel ratio.
inline void BlankCovered(TForm1& form, QImage& image)
{
    const qreal ratio = form.devicePixelRatio();
    const QRect covered = CoveredPart(form);
    QPainter blank(&image);
    blank.fillRect(QRect(covered.topLeft() * ratio, covered.size() * ratio), Qt::magenta);
}

// The picture as the window must show it: each pixel enlarged to ratio x ratio,
// blanked where the thickness group covers it.
inline QImage PictureAsShown(TForm1& form)
{
    const QImage& picture = form.Image1->Picture();
    QImage expected = picture.scaled(picture.size() * form.devicePixelRatio(), Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
    BlankCovered(form, expected);
    return expected;
}
