// The narration loop both faces give the picture in words through: a run told
// on a clock the test turns, slice by slice as a face takes its steps.

#include "narrated_run.h"
#include "narration_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double GapMs = AnnouncementPacing::MinimumGapMs;

// What a face was given, and when.
struct Given {
    double At;
    std::string Text;
};

// A run of er = 4, 0 S/m, 120 mm told through the loop: each slice of
// `SliceMs` takes the steps the pace allows, then the face calls Tell, and
// calls again when WaitMs comes due before the next slice would.
struct LoopRun {
    explicit LoopRun(double stepsPerSecond) : StepsPerSlice(static_cast<int>(stepsPerSecond * SliceMs / 1000))
    {
        PrepareRun(State, PermittivityChoices[Er4], ConductivityChoices[Lossless], ThicknessChoices[Thickness120mm]);
    }

    static constexpr double SliceMs = 8;

    void Tell()
    {
        const WordsNow now = Loop.Tell(Now);
        if (now.Announcement)
            Announced.push_back({Now, *now.Announcement});
        if (now.Description)
            Described.push_back({Now, *now.Description});
        Wait = now.WaitMs;
    }

    // Steps to `steps`, then the run's end, then slices until nothing waits.
    void Run(int steps)
    {
        Narration.RunStarted(State);
        Tell();
        int done = 0;
        while (done < steps || Wait) {
            Now += SliceMs;
            for (int i = 0; i < StepsPerSlice && done < steps; ++i, ++done) {
                FDTD_OneIteration(State);
                Narration.StepTaken(State);
                if (done + 1 == steps)
                    Narration.RunEnded(State);
            }
            Tell();
        }
    }

    SimulationState State;
    FieldNarration Narration;
    NarrationLoop Loop{Narration};
    int StepsPerSlice;
    double Now = 0;
    std::optional<double> Wait;
    std::vector<Given> Announced, Described;
};

struct Pace {
    const char* Name;
    double StepsPerSecond;
};

void PrintTo(const Pace& c, std::ostream* os)
{
    *os << c.Name;
}

// At the paces of a slow machine, of the design, of a fast page and faster
// than speech, the listener hears the slab within a second, the first split's
// figures, the pulse that went through leaving and the end, a second or more
// apart; the description follows the run at most once a second and is brought
// up to date at its end. The run ends once the pulse that went through has
// left the grid, which brings every kind of news but the echoes.
const Pace Paces[] = {
    {"slow", 1500}, {"design", 2000}, {"page", 12000}, {"faster_than_speech", 60000},
};

class WholeRunTold : public testing::TestWithParam<Pace> {};

TEST_P(WholeRunTold, AtAnyPace)
{
    constexpr int RunSteps = 13000;
    LoopRun run(GetParam().StepsPerSecond);
    run.Run(RunSteps);

    ASSERT_FALSE(run.Announced.empty());
    EXPECT_EQ(run.Announced.front().At, 0) << "the slab, at once";
    EXPECT_EQ(run.Announced.front().Text.rfind("Deska od 40 do 160 mm", 0), 0u) << run.Announced.front().Text;
    for (std::size_t i = 1; i < run.Announced.size(); ++i)
        EXPECT_GE(run.Announced[i].At - run.Announced[i - 1].At, GapMs);
    std::string all;
    for (const Given& said : run.Announced)
        all += said.Text + "\n";
    const std::size_t split = all.find("odrazilo se -33 %, do desky proslo 67 %");
    const std::size_t leaving = all.find("Puls, ktery prosel deskou, opustil mrizku na pravem konci.");
    const std::size_t end = all.find("Konec behu po 13000 krocich.");
    EXPECT_NE(split, std::string::npos) << all;
    EXPECT_NE(leaving, std::string::npos) << all;
    EXPECT_NE(end, std::string::npos) << all;
    EXPECT_LT(split, leaving);
    EXPECT_LT(leaving, end);

    ASSERT_GE(run.Described.size(), 2u);
    for (std::size_t i = 1; i + 1 < run.Described.size(); ++i)
        EXPECT_GE(run.Described[i].At - run.Described[i - 1].At, GapMs);
    EXPECT_EQ(run.Described.back().Text, run.Narration.Description()) << "the end's, at once";
    for (std::size_t i = 1; i < run.Described.size(); ++i)
        EXPECT_NE(run.Described[i].Text, run.Described[i - 1].Text) << "only a changed description";
}

INSTANTIATE_TEST_SUITE_P(Paces, WholeRunTold, testing::ValuesIn(Paces),
                         [](const testing::TestParamInfo<Pace>& info) { return info.param.Name; });

// A description that changed while its gap had not passed is given when the
// gap is over, with no step in between: WaitMs says when, and an unchanged
// one takes no turn.
TEST(NarrationLoop, ADescriptionHeldBackIsGivenWhenDue)
{
    LoopRun run(2000);
    run.Narration.RunStarted(run.State);
    run.Tell();
    ASSERT_EQ(run.Described.size(), 1u);
    // The first measurement after the slab's: the pulses are there now.
    for (int i = 0; i < FieldNarration::MeasureEverySteps; ++i) {
        FDTD_OneIteration(run.State);
        run.Narration.StepTaken(run.State);
    }
    run.Now = 300;
    run.Tell();
    ASSERT_EQ(run.Described.size(), 1u) << "held back";
    ASSERT_TRUE(run.Wait);
    EXPECT_EQ(*run.Wait, GapMs - 300);
    run.Now = GapMs;
    run.Tell();
    ASSERT_EQ(run.Described.size(), 2u);
    EXPECT_EQ(run.Described.back().At, GapMs);
    EXPECT_EQ(run.Described.back().Text, run.Narration.Description());
    EXPECT_FALSE(run.Wait) << "nothing waits";
    run.Now = 5 * GapMs;
    run.Tell();
    EXPECT_EQ(run.Described.size(), 2u) << "unchanged";
}

}  // namespace
