#include "field_plot.h"
#include "frame_copy.h"
#include "plot/plot_states.h"
#include "run_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// The page tells the narration each run's start, every step and its end, as
// the desktop does: an inner run's end comes before the outer one's, a run
// that fails ends at its failing step, and a "Start" that could not set a run
// up tells nothing.
TEST(PageRunControl, TellsTheNarrationEachRunsStartStepsAndEnd)
{
    double now = 0;
    RunControl control([&now] { return now += 1; }, 100);  // each look at the clock a millisecond later
    const auto said = [&control] { return control.Narration.TakeAnnouncements(); };
    const auto starts = [](const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; };

    ASSERT_EQ(control.Start(2, 0, 8), RunControl::Outcome::Running);
    ASSERT_EQ(control.Advance(30), RunControl::Outcome::Running);
    control.Start(4, 0, 8);
    ASSERT_EQ(control.Advance(1000), RunControl::Outcome::Idle);
    std::vector<std::string> told = said();
    ASSERT_EQ(told.size(), 4u);
    EXPECT_TRUE(starts(told[0], "Deska od 40 do 160 mm: epsilon er 4,")) << told[0];
    EXPECT_TRUE(starts(told[1], "Deska od 40 do 160 mm: epsilon er 16,")) << told[1];
    EXPECT_TRUE(starts(told[2], "Konec behu po 100 krocich.")) << told[2];
    EXPECT_TRUE(starts(told[3], "Konec behu po 100 krocich.")) << told[3];

    control.PlantAfterNextSetUp([](SimulationState& state) { state.EField[2000] = 1e15; });
    control.Start(2, 0, 8);
    ASSERT_EQ(control.Advance(1000), RunControl::Outcome::Failed);
    told = said();
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(starts(told.back(), "Konec behu po 1 krocich.")) << told.back();

    ASSERT_EQ(control.Start(PermittivityChoices.size(), 0, 0), RunControl::Outcome::Failed);
    EXPECT_TRUE(said().empty());
}
