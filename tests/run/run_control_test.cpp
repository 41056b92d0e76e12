#include "field_plot.h"
#include "frame_copy.h"
#include "plot/plot_states.h"
#include "steps_done.h"
#include "run_control.h"
#include "run_control_testing.h"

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

// A run keeps its last whole frame only before a frame that may fail
// is drawn over it: Image1 never shows a frame whose drawing failed.
TEST(RunControl, ThePictureIsTheLastWholeFrame)
{
    constexpr int Steps = 40;
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a failing frame after the run" : "the run alone");
        RunControl control([] { return 0.0; }, Steps, 0);  // a clock that stands still: a slice runs the run out
        control.Start(0, 0, 0);
        ASSERT_EQ(control.Advance(1), RunControl::Outcome::Idle);
        if (failing) {
            // A run whose first frame has a point without a coordinate, drawn
            // over frames whose picture was not asked for yet.
            RunControlTesting::PlantAfterNextSetUp(control, [](SimulationState& state) { state.EField[2000] = 1e15; });
            control.Start(0, 0, 0);
            ASSERT_EQ(control.Advance(1), RunControl::Outcome::Failed);
            EXPECT_EQ(control.LastError(), "Range check error");
        }
        EXPECT_EQ(control.PictureVersion(), Steps);
        EXPECT_TRUE(PictureOf(control) == PictureAfter(Steps));
    }
}

// The runs tell the narration each run's start, every step and its end: an inner run's end comes before the outer one's, a run
// that fails ends at its failing step, and a "Start" that could not set a run
// up tells nothing.
TEST(RunControl, TellsTheNarrationEachRunsStartStepsAndEnd)
{
    double now = 0;
    RunControl control([&now] { return now += 1; }, 100, 0);  // each look at the clock a millisecond later
    const auto said = [&control] {
        std::vector<std::string> texts;
        for (const Sentence& sentence : RunControlTesting::Narration(control).TakeAnnouncements())
            texts.push_back(sentence.Text);
        return texts;
    };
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

    RunControlTesting::PlantAfterNextSetUp(control, [](SimulationState& state) { state.EField[2000] = 1e15; });
    control.Start(2, 0, 8);
    ASSERT_EQ(control.Advance(1000), RunControl::Outcome::Failed);
    told = said();
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(starts(told.back(), "Konec behu po 1 krocich.")) << told.back();

    ASSERT_EQ(control.Start(PermittivityChoices.size(), 0, 0), RunControl::Outcome::Failed);
    EXPECT_TRUE(said().empty());
}

// A slice takes no more steps than it is allowed, across the end of a nested
// run into the run it interrupted.
TEST(RunControl, ASliceTakesAtMostTheStepsAllowed)
{
    RunControl control([] { return 0.0; }, 100, 0);  // a clock that stands still
    control.Start(0, 0, 0);
    ASSERT_EQ(control.Advance(1, 30), RunControl::Outcome::Running);
    EXPECT_EQ(control.StepsDone(), 30);
    ASSERT_EQ(control.Advance(1, 0), RunControl::Outcome::Running);
    EXPECT_EQ(control.StepsDone(), 30);
    control.Start(0, 0, 0);
    ASSERT_EQ(control.Advance(1, 120), RunControl::Outcome::Running);
    EXPECT_EQ(control.StepsDone(), 150);
    EXPECT_EQ(control.RunsInProgress(), 1u);
    ASSERT_EQ(control.Advance(1, 1000), RunControl::Outcome::Idle);
    EXPECT_EQ(control.StepsDone(), 200);
}

namespace {

// A run of the first choices on a clock the test turns, a millisecond at a
// time, each millisecond a slice of steps as a face would ask for.
struct PacedRun {
    double Now = 0;
    RunControl Control{[this] { return Now; }, StepsPerRun, DesignStepsPerSecond};

    void Turn(double milliseconds)
    {
        for (const double end = Now + milliseconds; Now < end; Now += 1)
            Control.Advance(8);
    }
};

}  // namespace

// While the pulse is in flight every step moves the picture: the steps come
// at the design pace, however fast the machine; a nested run keeps the pace.
TEST(RunControl, ChangingStepsKeepThePace)
{
    PacedRun run;
    run.Control.Start(0, 0, 0);
    run.Turn(500);  // the pulse rises and sets off
    const long long changing = run.Control.ChangingSteps(), steps = run.Control.StepsDone();
    run.Turn(2000);
    EXPECT_NEAR(run.Control.ChangingSteps() - changing, 2 * DesignStepsPerSecond, 2);
    EXPECT_EQ(run.Control.StepsDone() - steps, run.Control.ChangingSteps() - changing);

    ASSERT_EQ(run.Control.Advance(8), RunControl::Outcome::Waiting);
    EXPECT_NEAR(run.Control.WaitMs(), 1000.0 / DesignStepsPerSecond, 1e-9);
    run.Control.Start(0, 0, 0);
    EXPECT_EQ(run.Control.Advance(8), RunControl::Outcome::Waiting) << "a nested run starts with no time of its own";
    run.Turn(1000);
    EXPECT_NEAR(run.Control.ChangingSteps() - changing, 3 * DesignStepsPerSecond, 3);
}

// Once the pulse has left, the picture stands still: the rest of the run is
// hurried through in one slice, every step taken and drawn.
TEST(RunControl, AStillPictureIsHurriedThrough)
{
    PacedRun run;
    run.Control.Start(0, 0, 0);
    double lastChange = 0;
    long long changing = 0;
    while (run.Control.RunsInProgress() > 0 && run.Now < 60000) {
        run.Turn(1);
        if (run.Control.ChangingSteps() != changing) {
            changing = run.Control.ChangingSteps();
            lastChange = run.Now;
        }
    }
    EXPECT_EQ(run.Control.StepsDone(), StepsPerRun);
    EXPECT_EQ(StepsDone(RunControlTesting::Simulation(run.Control)), StepsPerRun);
    // The pulse crossed the picture at the pace, and left it at step 7478.
    EXPECT_GT(lastChange, 3000);
    EXPECT_LE(run.Now - lastChange, 1) << "the still picture's 52 000 steps took no waiting";
}

// Time no step used is kept only briefly: after a pause the run does not rush
// to catch up, and a run started from rest may show its first frame at once.
TEST(RunControl, APauseIsNotMadeUp)
{
    PacedRun run;
    run.Control.Start(0, 0, 0);
    run.Turn(1000);
    run.Now += 10000;  // a hidden page, a window dragged
    const long long changing = run.Control.ChangingSteps();
    run.Control.Advance(1e9);
    EXPECT_LE(run.Control.ChangingSteps() - changing, DesignStepsPerSecond / 10);

    RunControl unpaced([] { return 0.0; }, 500, 0);
    unpaced.Start(0, 0, 0);
    EXPECT_EQ(unpaced.Advance(1e9), RunControl::Outcome::Idle) << "a pace of 0 never waits";
}
