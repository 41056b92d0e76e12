// Pulses found in the field: which way each goes, from E and H alone, and
// when its peak is an honest figure.

#include "narrated_run.h"
#include "pulse_survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace {

// Free space's wave impedance in this grid: H = E / eta for a wave going right.
const double Eta = 120 * std::numbers::pi;

// A lobe of E between two cells, shaped as half a sine.
void AddLobe(SimulationState& state, int first, int last, double peak, Travel way)
{
    for (int k = first; k <= last; ++k) {
        const double e = peak * std::sin(std::numbers::pi * (k - first + 1) / (last - first + 2));
        state.EField[k] = e;
        state.HField[k] = static_cast<int>(way) * e / Eta;
    }
}

SimulationState Empty()
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[Er4], ConductivityChoices[Lossless], ThicknessChoices[Thickness120mm]);
    return state;
}

TEST(SurveyPulses, TellsTheWayFromTheSignOfEH)
{
    SimulationState state = Empty();
    AddLobe(state, 100, 180, 1000, Travel::Left);
    AddLobe(state, 300, 380, -500, Travel::Right);
    const std::vector<Pulse> pulses = SurveyPulses(state, 20);
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0].Direction, Travel::Left);
    EXPECT_EQ(pulses[1].Direction, Travel::Right);
    EXPECT_NEAR(pulses[0].Peak, 1000, 1);
    EXPECT_NEAR(pulses[1].Peak, -500, 1);
    EXPECT_NEAR(pulses[0].PeakCell, 140, 1);
    EXPECT_TRUE(pulses[0].Clean() && pulses[1].Clean());
}

// The launch in the real core: the soft source sends the same pulse both
// ways, and a wave going right has H = +E / eta there.
TEST(SurveyPulses, FindsTheSourcesTwoPulsesGoingApart)
{
    NarratedRun run(Er4, Lossless, Thickness120mm);
    run.Run(600);
    const std::vector<Pulse> pulses = SurveyPulses(run.State, 0.02 * LargestField(run.State));
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0].Direction, Travel::Left);
    EXPECT_EQ(pulses[1].Direction, Travel::Right);
    EXPECT_LT(pulses[0].LastCell, SourceCell);
    EXPECT_GT(pulses[1].FirstCell, SourceCell);
    EXPECT_NEAR(pulses[0].Peak, pulses[1].Peak, 1e-6 * pulses[1].Peak);
}

struct LobePair {
    const char* Name;
    int Gap;                 // cells between the two lobes
    double Second;           // the second lobe's peak, against the first's 1000
    Travel SecondWay;
    std::size_t Pulses;      // found
    bool Clean;              // the first pulse found
};

void PrintTo(const LobePair& c, std::ostream* os)
{
    *os << c.Name;
}

// Lobes of two signs close together and going one way are one pulse whose
// peak is no honest figure; apart, or going apart, they are two.
const LobePair LobePairs[] = {
    {"bipolar", 3, -900, Travel::Left, 1, false},
    {"small_tail", 3, -200, Travel::Left, 1, true},
    {"far_apart", 40, -900, Travel::Left, 2, true},
    {"going_apart", 3, -900, Travel::Right, 2, true},
};

class SurveyLobes : public testing::TestWithParam<LobePair> {};

TEST_P(SurveyLobes, JoinsOnlyNeighboursGoingOneWay)
{
    const LobePair& c = GetParam();
    SimulationState state = Empty();
    AddLobe(state, 200, 260, 1000, Travel::Left);
    AddLobe(state, 261 + c.Gap, 321 + c.Gap, c.Second, c.SecondWay);
    const std::vector<Pulse> pulses = SurveyPulses(state, 20);
    ASSERT_EQ(pulses.size(), c.Pulses);
    EXPECT_EQ(pulses[0].Clean(), c.Clean);
    EXPECT_NEAR(pulses[0].Peak, 1000, 1);
    if (c.Pulses == 1) {
        EXPECT_NEAR(pulses[0].OppositePeak, c.Second, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, SurveyLobes, testing::ValuesIn(LobePairs),
                         [](const testing::TestParamInfo<LobePair>& info) { return info.param.Name; });

TEST(ZoneOf, PlacesCellsAgainstTheSlab)
{
    const SimulationState state = Empty();
    EXPECT_EQ(ZoneOf(state, SlabStart - 1), Zone::InFront);
    EXPECT_EQ(ZoneOf(state, SlabStart), Zone::Inside);
    EXPECT_EQ(ZoneOf(state, state.SlabEnd), Zone::Inside);
    EXPECT_EQ(ZoneOf(state, state.SlabEnd + 1), Zone::Behind);
}

}  // namespace
