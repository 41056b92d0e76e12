#include "field_plot.h"
#include "frame_copy.h"
#include "plot/plot_states.h"
#include "run_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The desktop's picture after the first frames of a run of the first choices.
std::vector<std::uint32_t> PictureAfter(int steps)
{
    std::vector<std::uint32_t> plotBitmap(std::size_t{PlotWidth} * PlotHeight, 0xffffffff);
    std::vector<std::uint32_t> picture(std::size_t{PictureWidth} * PictureHeight, 0xffffffff);
    DrawFieldPlot(plotBitmap.data(), PlotWidth, PulseInFlight(0, 0, 0, steps));
    CopyFrame(plotBitmap.data(), PlotWidth, picture.data(), PictureWidth);
    return picture;
}

// Image1's picture of the run's last whole frame.
std::vector<std::uint32_t> PictureOf(const RunControl& control)
{
    std::vector<std::uint32_t> picture(std::size_t{PictureWidth} * PictureHeight, 0xffffffff);
    const RunControl::Frame frame = control.LastFrame();
    CopyFrame(frame.Pixels, frame.PixelsPerRow, picture.data(), PictureWidth);
    return picture;
}

}  // namespace

// The page's run keeps its last whole frame only before a frame that may fail
// is drawn over it: Image1 never shows a frame whose drawing failed.
TEST(PageRunControl, ThePictureIsTheLastWholeFrame)
{
    constexpr int Steps = 40;
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a failing frame after the run" : "the run alone");
        RunControl control([] { return 0.0; }, Steps);  // a clock that stands still: a slice runs the run out
        control.Start(0, 0, 0);
        ASSERT_EQ(control.Advance(1), RunControl::Outcome::Idle);
        if (failing) {
            // A run whose first frame has a point without a coordinate, drawn
            // over frames whose picture was not asked for yet.
            control.PlantAfterNextSetUp([](SimulationState& state) { state.EField[2000] = 1e15; });
            control.Start(0, 0, 0);
            ASSERT_EQ(control.Advance(1), RunControl::Outcome::Failed);
            EXPECT_EQ(control.LastError(), "Range check error");
        }
        EXPECT_EQ(control.PictureVersion(), Steps);
        EXPECT_TRUE(PictureOf(control) == PictureAfter(Steps));
    }
}
