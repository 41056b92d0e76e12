#include "frame_copy.h"

#include <algorithm>
#include <cstring>

void CopyFrame(const std::uint32_t* plotBitmap, std::ptrdiff_t plotPixelsPerRow, std::uint32_t* picture,
               std::ptrdiff_t picturePixelsPerRow)
{
    constexpr int Columns = std::min(PlotWidth, PictureWidth), Rows = std::min(PlotHeight, PictureHeight);
    // One row at a time: the two bitmaps differ in width, so their rows are not contiguous.
    for (int y = 0; y < Rows; ++y)
        std::copy_n(plotBitmap + y * plotPixelsPerRow, Columns, picture + y * picturePixelsPerRow);
}

void CopyFrameChanges(const std::uint32_t* plotBitmap, std::ptrdiff_t plotPixelsPerRow, std::uint32_t* picture,
                      std::ptrdiff_t picturePixelsPerRow, PictureChanges& changes)
{
    constexpr int Columns = PictureChanges::Columns, Rows = PictureChanges::Rows;
    constexpr int BandWidth = PictureChanges::BandWidth;
    for (int y = 0; y < Rows; ++y) {
        const std::uint32_t* source = plotBitmap + y * plotPixelsPerRow;
        std::uint32_t* target = picture + y * picturePixelsPerRow;
        // Most rows of a frame are the same as in the last: one comparison each.
        if (std::memcmp(target, source, Columns * sizeof *source) == 0)
            continue;
        for (int band = 0; band < PictureChanges::Bands; ++band) {
            const int left = band * BandWidth, width = std::min(BandWidth, Columns - left);
            if (std::memcmp(target + left, source + left, width * sizeof *source) == 0)
                continue;
            std::memcpy(target + left, source + left, width * sizeof *source);
            changes.Add(band, y);
        }
    }
}
