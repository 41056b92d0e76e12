#include "field_plot.h"
#include "frame_copy.h"

#include <gtest/gtest.h>

// The 993 x 800 bitmap into the 1017 x 601 picture: rows 0 to 600 of it, pixel
// for pixel; the picture's columns 993 to 1016 keep what they had.
TEST(FrameCopy, CopiesTheVisiblePartPixelForPixel)
{
    QImage plotBitmap(PlotWidth, PlotHeight, QImage::Format_RGB32);
    for (int y = 0; y < PlotHeight; ++y)
        for (int x = 0; x < PlotWidth; ++x)
            plotBitmap.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + y / 256));
    QImage picture(1017, 601, QImage::Format_RGB32);
    picture.fill(Qt::white);

    CopyFrame(plotBitmap, picture);

    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            wrong += picture.pixel(x, y) != (x < PlotWidth ? plotBitmap.pixel(x, y) : qRgb(255, 255, 255));
    EXPECT_EQ(wrong, 0);
}
