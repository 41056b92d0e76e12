#include "canvas_pixel.h"
#include "field_plot.h"
#include "frame_copy.h"
#include "picture_reduction.h"
#include "plot/plot_states.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr std::uint32_t White = 0xffffffff;

// A frame of a run as the page's picture holds it: a pulse on its way into the
// thickest slab, over the frame, the axis and the slab outline.
std::vector<std::uint32_t> PictureOf(const SimulationState& state)
{
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, White);
    std::vector<std::uint32_t> picture(std::size_t{PictureWidth} * PictureHeight, White);
    DrawFieldPlot(plotBitmap.data(), PlotWidth, state);
    CopyFrame(plotBitmap.data(), PlotWidth, picture.data(), PictureWidth);
    return picture;
}

// WCAG 2's relative luminance and contrast. The pictures have a few colours.
double Luminance(std::uint32_t argb)
{
    static std::map<std::uint32_t, double> known;
    if (const auto found = known.find(argb); found != known.end())
        return found->second;
    const auto linear = [](std::uint32_t channel) {
        const double s = (channel & 0xff) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return known[argb] = 0.2126 * linear(argb >> 16) + 0.7152 * linear(argb >> 8) + 0.0722 * linear(argb);
}

double ContrastWithWhite(std::uint32_t argb)
{
    return 1.05 / (Luminance(argb) + 0.05);
}

// The view as it should be, the slow way: view pixel (x, y) covers the
// picture's columns from x * 1017 / width to (x + 1) * 1017 / width, rounded
// down, and the rows alike, and takes the darkest of them.
std::vector<std::uint32_t> Reduced(const std::vector<std::uint32_t>& picture, int width, int height)
{
    std::vector<std::uint32_t> view;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t darkest = White;
            for (int row = y * PictureHeight / height; row < (y + 1) * PictureHeight / height; ++row)
                for (int column = x * PictureWidth / width; column < (x + 1) * PictureWidth / width; ++column)
                    if (Luminance(picture[row * PictureWidth + column]) < Luminance(darkest))
                        darkest = picture[row * PictureWidth + column];
            view.push_back(CanvasPixel(darkest));
        }
    }
    return view;
}

std::vector<std::uint32_t> ViewOf(const PictureReduction& reduction)
{
    return {reduction.Pixels(), reduction.Pixels() + reduction.Width() * reduction.Height()};
}

struct Size { int Width, Height; };

// The sizes of a window shrunk to fit: a 1024 x 768 projector (0.996), 800 x 600
// (0.778), a phone's width at a pixel ratio of 1 (0.38), a stamp, and the
// picture's own size.
const Size Sizes[] = {{1012, 598}, {791, 467}, {386, 228}, {10, 6}, {PictureWidth, PictureHeight}};

}  // namespace

// Each pixel of the view is the darkest pixel of the picture it covers, so
// every line keeps its colour: against the white background the plot's black,
// green and red lines keep a contrast of at least 3:1 at every size.
TEST(PictureReduction, EachViewPixelIsTheDarkestItCovers)
{
    const std::vector<std::uint32_t> picture = PictureOf(PulseInFlight(2, 0, 8, 2600));
    const std::set<std::uint32_t> colours(picture.begin(), picture.end());
    ASSERT_EQ(colours.size(), 4u) << "white, and the lines' black, green and red";
    for (const std::uint32_t colour : colours)
        EXPECT_TRUE(colour == White || ContrastWithWhite(colour) >= 3) << std::hex << colour;

    PictureReduction reduction;
    for (const Size size : Sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        reduction.Resize(size.Width, size.Height, picture.data());
        ASSERT_EQ(reduction.Width(), size.Width);
        ASSERT_EQ(reduction.Height(), size.Height);
        EXPECT_TRUE(ViewOf(reduction) == Reduced(picture, size.Width, size.Height));
    }
}

// Frames of a run, and per frame only the parts of the view over what changed
// reduced again: the view is the whole picture's reduction every time, and
// what changed in it lies within the parts of the view returned.
TEST(PictureReduction, UpdatesOfTheChangedPartsKeepTheWholeView)
{
    SimulationState state = PulseInFlight(2, 0, 8, 1500);
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, White);
    std::vector<std::uint32_t> picture(std::size_t{PictureWidth} * PictureHeight, White);
    DrawFieldPlot(plotBitmap.data(), PlotWidth, state);
    CopyFrame(plotBitmap.data(), PlotWidth, picture.data(), PictureWidth);
    for (const Size size : {Sizes[0], Sizes[2]}) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        PictureReduction reduction;
        reduction.Resize(size.Width, size.Height, picture.data());
        for (int frame = 0; frame < 40; ++frame) {
            for (int step = 0; step < 5; ++step)
                FDTD_OneIteration(state);
            DrawFieldPlot(plotBitmap.data(), PlotWidth, state);
            PictureChanges changes;
            CopyFrameChanges(plotBitmap.data(), PlotWidth, picture.data(), PictureWidth, changes);

            const std::vector<std::uint32_t> before = ViewOf(reduction);
            std::vector<bool> inParts(before.size());
            changes.ForEachRect([&](const PictureRect& part) {
                const PictureRect inView = reduction.Update(picture.data(), part);
                for (int y = inView.Top; y < inView.Top + inView.Height; ++y)
                    for (int x = inView.Left; x < inView.Left + inView.Width; ++x)
                        inParts[y * size.Width + x] = true;
            });
            const std::vector<std::uint32_t> after = ViewOf(reduction);
            ASSERT_TRUE(after == Reduced(picture, size.Width, size.Height)) << "frame " << frame;
            for (std::size_t i = 0; i < after.size(); ++i)
                ASSERT_TRUE(after[i] == before[i] || inParts[i]) << "frame " << frame << ", pixel " << i;
        }
    }
}
