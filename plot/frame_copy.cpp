#include "frame_copy.h"

#include <algorithm>
#include <cstring>

void CopyFrame(const QImage& plotBitmap, QImage& picture)
{
    Q_ASSERT(plotBitmap.format() == QImage::Format_RGB32 && picture.format() == QImage::Format_RGB32);
    const int columns = std::min(plotBitmap.width(), picture.width());
    const int rows = std::min(plotBitmap.height(), picture.height());
    // One row at a time: the two images differ in width, so their rows are not contiguous.
    const uchar* source = plotBitmap.constBits();
    uchar* target = picture.bits();
    const qsizetype sourceStride = plotBitmap.bytesPerLine(), targetStride = picture.bytesPerLine();
    for (int y = 0; y < rows; ++y)
        std::memcpy(target + y * targetStride, source + y * sourceStride, columns * sizeof(QRgb));
}
