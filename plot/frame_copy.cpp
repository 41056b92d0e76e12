#include "frame_copy.h"

#include "field_plot.h"

#include <algorithm>

void CopyFrame(const std::uint32_t* plotBitmap, std::ptrdiff_t plotPixelsPerRow, std::uint32_t* picture,
               std::ptrdiff_t picturePixelsPerRow)
{
    constexpr int Columns = std::min(PlotWidth, PictureWidth), Rows = std::min(PlotHeight, PictureHeight);
    // One row at a time: the two bitmaps differ in width, so their rows are not contiguous.
    for (int y = 0; y < Rows; ++y)
        std::copy_n(plotBitmap + y * plotPixelsPerRow, Columns, picture + y * picturePixelsPerRow);
}
