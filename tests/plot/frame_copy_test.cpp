#include "field_plot.h"
#include "frame_copy.h"
#include "plot_states.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

constexpr std::uint32_t Marker = 0xff123456;

// A picture as the image keeps it, with the columns right of the frame's
// marked, so that a write into them shows.
std::vector<std::uint32_t> MarkedPicture()
{
    std::vector<std::uint32_t> picture(std::size_t{PictureWidth} * PictureHeight, 0xffffffff);
    for (int y = 0; y < PictureHeight; ++y)
        std::fill(picture.begin() + y * PictureWidth + PlotWidth, picture.begin() + (y + 1) * PictureWidth, Marker);
    return picture;
}

std::vector<PictureRect> RectsOf(const PictureChanges& changes)
{
    std::vector<PictureRect> rects;
    changes.ForEachRect([&](const PictureRect& rect) { rects.push_back(rect); });
    return rects;
}


struct Pixel { int X, Y; };

std::vector<Pixel> Row(int y)
{
    std::vector<Pixel> row;
    for (int x = 0; x < PlotWidth; ++x)
        row.push_back({x, y});
    return row;
}

std::vector<PictureRect> BandsOfRow(int y)
{
    std::vector<PictureRect> bands;
    for (int left = 0; left < PlotWidth; left += 32)
        bands.push_back({left, y, std::min(32, PlotWidth - left), 1});
    return bands;
}

}  // namespace

// Pixels of a white plot bitmap changed, and the parts of the bands that
// report them: each band's rows from the first to the last that changed. The
// columns right of the frame's are never written.
TEST(FrameChanges, ReportsPerBandTheRowsThatChanged)
{
    struct Case {
        const char* What;
        std::vector<Pixel> Changed;
        std::vector<PictureRect> Expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel in the first band", {{5, 10}}, {{0, 10, 32, 1}}},
        {"the rows between two changes of one band", {{70, 3}, {95, 400}}, {{64, 3, 32, 398}}},
        {"the last columns of two neighbouring bands", {{31, 7}, {63, 9}}, {{0, 7, 32, 1}, {32, 9, 32, 1}}},
        {"the last band, of one column, in the last row", {{992, 600}}, {{992, 600, 1, 1}}},
        {"a whole row", Row(0), BandsOfRow(0)},
        {"rows of the bitmap below the picture", {{100, 601}, {992, 799}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, 0xffffffff);
        for (const Pixel p : c.Changed)
            plotBitmap[p.Y * PlotWidth + p.X] = 0xff000000;
        std::vector<std::uint32_t> picture = MarkedPicture(), expected = picture;
        CopyFrame(plotBitmap.data(), PlotWidth, expected.data(), PictureWidth);

        PictureChanges changes;
        CopyFrameChanges(plotBitmap.data(), PlotWidth, picture.data(), PictureWidth, changes);

        EXPECT_EQ(RectsOf(changes), c.Expected);
        EXPECT_TRUE(picture == expected) << "the copy differs from CopyFrame's";
    }
}

// The frames of a run copied one by one, their changes gathered between two
// shows as the page gathers them: copying only the changed parts into what is
// shown gives the whole picture every time. Rows lie wider apart than the
// pictures are wide.
TEST(FrameChanges, GatheredOverFramesOfARunTheyBringTheShownPictureUpToDate)
{
    constexpr int PlotStride = PlotWidth + 7, PictureStride = PictureWidth + 3;
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotStride} * PlotHeight, 0xffffffff);
    std::vector<std::uint32_t> picture(std::size_t{PictureStride} * PictureHeight, Marker);
    SimulationState state = PulseInFlight(2, 0, 8, 1500);
    DrawFieldPlot(plotBitmap.data(), PlotStride, state);
    CopyFrame(plotBitmap.data(), PlotStride, picture.data(), PictureStride);
    std::vector<std::uint32_t> shown = picture;

    PictureChanges changes;
    int parts = 0;
    for (int show = 0; show < 60; ++show) {
        for (int frame = 0; frame <= show % 7; ++frame) {
            FDTD_OneIteration(state);
            DrawFieldPlot(plotBitmap.data(), PlotStride, state);
            CopyFrameChanges(plotBitmap.data(), PlotStride, picture.data(), PictureStride, changes);
        }
        changes.ForEachRect([&](const PictureRect& part) {
            ++parts;
            for (int y = part.Top; y < part.Top + part.Height; ++y)
                std::copy_n(&picture[y * PictureStride + part.Left], part.Width, &shown[y * PictureStride + part.Left]);
        });
        changes.Clear();
        ASSERT_TRUE(shown == picture) << "after show " << show;
    }
    std::vector<std::uint32_t> expected(picture.size(), Marker);
    CopyFrame(plotBitmap.data(), PlotStride, expected.data(), PictureStride);
    EXPECT_TRUE(picture == expected);
    EXPECT_GT(parts, 60) << "the pulse moved in every show";
}
