#include "field_plot.h"
#include "frame_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The 993 x 800 bitmap into the 1017 x 601 picture: rows 0 to 600 of it, pixel
// for pixel; the picture's columns 993 to 1016 keep what they had. Both are
// given with rows wider than their pictures, as a toolkit's images may have.
TEST(FrameCopy, CopiesTheVisiblePartPixelForPixel)
{
    constexpr int PlotStride = PlotWidth + 7, PictureStride = PictureWidth + 3;
    const auto pattern = [](int x, int y) { return 0xff000000u | (x % 256) << 16 | (y % 256) << 8 | ((x / 256) * 64 + y / 256); };
    std::vector<std::uint32_t> plotBitmap(PlotStride * PlotHeight);
    for (int y = 0; y < PlotHeight; ++y)
        for (int x = 0; x < PlotWidth; ++x)
            plotBitmap[y * PlotStride + x] = pattern(x, y);
    std::vector<std::uint32_t> picture(PictureStride * PictureHeight, 0xffffffff);

    CopyFrame(plotBitmap.data(), PlotStride, picture.data(), PictureStride);

    int wrong = 0;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureStride; ++x)
            wrong += picture[y * PictureStride + x] != (x < PlotWidth ? pattern(x, y) : 0xffffffff);
    EXPECT_EQ(wrong, 0);
}
