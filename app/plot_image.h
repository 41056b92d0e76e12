#pragma once

#include "field_plot.h"
#include "frame_copy.h"

#include <QImage>

#include <cstdint>

// The plot's bitmaps as QImages of QImage::Format_RGB32, whose pixels are laid
// out as the plot draws them: the plot works on the images' own pixels, with no
// copy in between.

inline std::uint32_t* PixelsOf(QImage& image)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    return reinterpret_cast<std::uint32_t*>(image.bits());
}

inline const std::uint32_t* PixelsOf(const QImage& image)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    return reinterpret_cast<const std::uint32_t*>(image.constBits());
}

inline std::ptrdiff_t PixelsPerRow(const QImage& image)
{
    return image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(QRgb));
}

inline void CopyFrame(const QImage& plotBitmap, QImage& picture)
{
    CopyFrame(PixelsOf(plotBitmap), PixelsPerRow(plotBitmap), PixelsOf(picture), PixelsPerRow(picture));
}
