// The plotter's frames, each drawn over the one before, against frames drawn
// whole: the same pixels after every frame, in runs of the real core and in
// sequences of fields chosen to strain the erasing.
#include "field_plotter.h"
#include "plot_states.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Two bitmaps that start the same: one the plotter draws into, one drawn whole.
// Blue, not white, so that a pixel outside the frame that either sets or
// clears shows.
struct Pair {
    TestBitmap Erased{Blue}, Whole{Blue};
    FieldPlotter Plotter{Erased.Data(), PlotWidth};

    // Both frames, with the same outcome.
    void Draw(const SimulationState& state)
    {
        std::string erasedOutcome = "no error";
        try {
            Plotter.Draw(state);
        } catch (const RunError& error) {
            erasedOutcome = error.what();
        }
        EXPECT_EQ(erasedOutcome, Whole.Draw(state));
    }
};

struct SlabRun {
    const char* Name;
    int Permittivity, Conductivity, Thickness;
    int Steps;
};

class PlotterRuns : public testing::TestWithParam<SlabRun> {};

// The pulse from its launch through its meeting with the slab: every frame
// drawn, every seventh compared whole.
TEST_P(PlotterRuns, EveryFrameIsTheWholeFrame)
{
    const SlabRun run = GetParam();
    SimulationState state;
    PrepareRun(state, PermittivityChoices[run.Permittivity], ConductivityChoices[run.Conductivity],
               ThicknessChoices[run.Thickness]);
    Pair pair;
    for (int step = 1; step <= run.Steps; ++step) {
        FDTD_OneIteration(state);
        if (step % 7 == 0 || step == run.Steps) {
            pair.Draw(state);
            ASSERT_EQ(pair.Erased, pair.Whole) << "after step " << step;
        } else {
            pair.Plotter.Draw(state);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slabs, PlotterRuns,
                         testing::Values(SlabRun{"Air1mm", 0, 0, 0, 2000}, SlabRun{"Er16Thick", 4, 0, 8, 2600},
                                         SlabRun{"Er4Conducting", 2, 8, 5, 2400}, SlabRun{"Er8HalfMm", 3, 0, 9, 2400}),
                         [](const testing::TestParamInfo<SlabRun>& info) { return info.param.Name; });

constexpr double TopmostRow = (330.0 - INT_MIN) * 300;

SimulationState WithPoint(SimulationState state, int point, double field)
{
    state.EField[4 * point] = field;
    return state;
}

// Fields in an order that makes each frame's trace unlike the last: steep teeth,
// traces far outside the frame and the bitmap, a slab that changes, frames that
// fail halfway and the frames after them.
TEST(FieldPlotter, SequencesOfUnlikeFramesAreTheWholeFrames)
{
    const SimulationState pulse = PulseInFlight(2, 0, 4, 1500);
    const std::vector<std::pair<const char*, SimulationState>> frames{
        {"flat", Uniform(0)},
        {"pulse", pulse},
        {"steep teeth", Sawtooth(37, 101, 900)},
        {"above the bitmap", Uniform(-1e6)},
        {"pulse again", pulse},
        {"teeth beyond the frame", Sawtooth(7, 13, 60000)},
        {"thickest slab", Prepared(8)},
        {"thinnest slab", Prepared(9)},
        {"a point a billion pixels up", WithPoint(pulse, 300, -4.5e11)},
        {"fails at point 500", WithPoint(Sawtooth(37, 101, 900), 500, TopmostRow)},
        {"pulse after a failure", pulse},
        {"fails at the first point", WithPoint(pulse, 0, 1e300)},
        {"below the bitmap", Uniform(1e6)},
        {"one spike", WithPoint(Uniform(0), 400, -150000)},
        {"flat at the end", Uniform(0)},
    };
    Pair pair;
    for (const auto& [name, state] : frames) {
        pair.Draw(state);
        ASSERT_EQ(pair.Erased, pair.Whole) << "after the frame: " << name;
    }
}

// A run hurries through the frames the plotter reports as the same as the
// last, so such a frame must leave the bitmap as it was; around the last
// change of two runs' pictures, where the field moves by less than a pixel,
// there are both kinds. (A frame reported changed may still leave the bitmap
// as it was: a point that moved by a row at the bitmap's right edge.)
TEST(FieldPlotter, SaysWhetherTheFrameChanged)
{
    struct Stillness {
        const char* Name;
        int Permittivity, Conductivity, Thickness, From;
    };
    for (const Stillness run : {Stillness{"air, 1 mm", 0, 0, 0, 7380}, Stillness{"er = 4, 4 S/m, 120 mm", 2, 3, 8, 6040}}) {
        SCOPED_TRACE(run.Name);
        SimulationState state = PulseInFlight(run.Permittivity, run.Conductivity, run.Thickness, run.From);
        TestBitmap bitmap(Blue);
        FieldPlotter plotter(bitmap.Data(), PlotWidth);
        EXPECT_TRUE(plotter.Draw(state)) << "the first frame";
        EXPECT_FALSE(plotter.Draw(state)) << "the same state again";
        int changed = 0, same = 0;
        for (int step = 1; step <= 200; ++step) {
            FDTD_OneIteration(state);
            const TestBitmap before = bitmap;
            const bool reported = plotter.Draw(state);
            if (!reported)
                ASSERT_EQ(bitmap, before) << "after step " << run.From + step;
            ++(reported ? changed : same);
        }
        EXPECT_GT(changed, 0);
        EXPECT_GT(same, 0);
    }
    // A new slab outline is a change, though no point of the trace moved.
    TestBitmap bitmap(Blue);
    FieldPlotter plotter(bitmap.Data(), PlotWidth);
    plotter.Draw(Prepared(0));
    EXPECT_TRUE(plotter.Draw(Prepared(8)));
}

// Whatever else drew into the bitmap is gone after the next frame once the
// plotter is told.
TEST(FieldPlotter, ForgetDrawsTheNextFrameWhole)
{
    const SimulationState pulse = PulseInFlight(2, 0, 4, 1500);
    Pair pair;
    pair.Draw(pulse);
    std::fill_n(pair.Erased.Data() + 300 * PlotWidth + FrameLeft, PlotWidth - FrameLeft, Green);
    pair.Plotter.Forget();
    pair.Draw(Uniform(0));
    EXPECT_EQ(pair.Erased, pair.Whole);
}

}  // namespace
