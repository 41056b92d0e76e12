/*
 * Checks the time step against known physics of a pulse: its shape, speed, height, loss in the
 * slab and exit from the grid. The tests prepare a state from rows of the choice tables, advance
 * it with Step and then look at single cells or at the cell PeakCell finds. Positions follow from
 * the wave moving half a cell per step, and field limits are given as fractions of the source's
 * amplitude, 85000.
 */
#include "prepared_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void Step(SimulationState& state, int steps)
{
    for (int i = 0; i < steps; ++i)
        FDTD_OneIteration(state);
}

// Both ends of the range are included, and the result is a cell number of the whole grid, not an
// offset from first.
int PeakCell(const SimulationState& state, int first, int last)
{
    const auto* begin = state.EField.data();
    return static_cast<int>(std::max_element(begin + first, begin + last + 1,
                                             [](double a, double b) { return std::abs(a) < std::abs(b); }) - begin);
}

}  // namespace

TEST(SourceWindow, BlackmanHarrisShape)
{
    const SimulationState state = Prepared(0, 0, 0);
    const double width = state.PulseWidth;
    // At both ends the four Blackman-Harris terms nearly cancel: 0.35875 - 0.48829 + 0.14128 -
    // 0.01168 = 0.00006. In the middle they add up to 1.
    EXPECT_NEAR(SourceWindow(state, 0), 0.00006, 1e-12);
    EXPECT_NEAR(SourceWindow(state, width / 2), 1.0, 1e-15);
    EXPECT_NEAR(SourceWindow(state, width), 0.00006, 1e-12);
    // The next double above the width: the window includes its end point and is exactly zero
    // beyond it.
    EXPECT_EQ(SourceWindow(state, std::nextafter(width, 1.0)), 0.0);
}

TEST(TimeStep, FirstStepFromZeroFieldsTouchesOnlyTheSource)
{
    SimulationState state = Prepared(0, 0, 0);
    FDTD_OneIteration(state);

    EXPECT_EQ(state.SimTime, static_cast<double>(Dt));
    // 85000 * 0.00006, the window's value at time 0.
    EXPECT_NEAR(state.EField[SourceCell], 5.1, 1e-9);
    EXPECT_EQ(state.EField[SourceCell], static_cast<double>(Extended{85000} * SourceWindow(state, 0)));
    for (int k = 0; k <= LastCell; ++k) {
        if (k != SourceCell) {
            EXPECT_EQ(state.EField[k], 0.0) << "EField[" << k << "]";
        }
        // H[k] is computed from E[k + 1] - E[k], so a lone nonzero E[SourceCell] reaches just
        // these two cells.
        if (k != SourceCell - 1 && k != SourceCell) {
            EXPECT_EQ(state.HField[k], 0.0) << "HField[" << k << "]";
        }
    }
    EXPECT_NE(state.HField[SourceCell - 1], 0.0);
    EXPECT_NE(state.HField[SourceCell], 0.0);
}

// er=1 and 0 S/m make the slab coefficients the free-space ones bit for bit,
// so a slab of vacuum is indistinguishable from no slab at all.
TEST(TimeStep, VacuumSlabIsExactlyFreeSpace)
{
    if (!ExtendedIsX87)
        GTEST_SKIP() << "in double the slab's CoefCb may differ from CoefE in the last place";
    SimulationState slab = Prepared(0, 0, 8);  // 120 mm
    SimulationState none = slab;
    // Leaves the slab's range empty, so the free-space update takes over all its cells.
    none.SlabEnd = SlabStart - 1;
    Step(slab, 3000);
    Step(none, 3000);
    EXPECT_EQ(0, std::memcmp(slab.EField.data(), none.EField.data(), sizeof slab.EField));
    EXPECT_EQ(0, std::memcmp(slab.HField.data(), none.HField.data(), sizeof slab.HField));
}

TEST(TimeStep, PulsePeaksNear85000AndMovesHalfACellPerStep)
{
    SimulationState state = Prepared(0, 0, 0);
    Step(state, 600);
    // Starting past the source leaves out the pulse travelling left. By step 1000 the centre is
    // about (1000 - 110) / 2 = 445 cells from the source, still short of the slab some 540 cells
    // away.
    const int early = PeakCell(state, SourceCell + 1, SlabStart - 1);
    EXPECT_NEAR(state.EField[early], 85000, 0.02 * 85000);
    Step(state, 400);
    const int late = PeakCell(state, SourceCell + 1, SlabStart - 1);
    EXPECT_NEAR(late - early, 200, 1);
    EXPECT_NEAR(state.EField[late], 85000, 0.02 * 85000);
}

TEST(TimeStep, PulseCentreReachesTheSlabAbout1080StepsAfterLeavingTheSource)
{
    SimulationState state = Prepared(0, 0, 0);
    const int centreLeavesSource = 110;  // half the pulse width at er=1
    Step(state, centreLeavesSource + 1080);
    EXPECT_NEAR(PeakCell(state, SourceCell + 1, LastCell), SlabStart, 2);
}

TEST(TimeStep, TransmissionFallsAsConductivityRises)
{
    // Lets the first, lossless case pass with any finite peak.
    double previous = INFINITY;
    for (int conductivity : {0, 1, 3, 5, 8}) {
        SCOPED_TRACE(ConductivityChoices[conductivity].Caption);
        SimulationState state = Prepared(0, conductivity, 4);  // 10 mm
        double transmitted = 0;
        for (int i = 0; i < 3000; ++i) {
            FDTD_OneIteration(state);
            // Keeps the highest value seen at one fixed cell while the pulse goes by.
            transmitted = std::max(transmitted, std::abs(state.EField[1300]));
        }
        EXPECT_LT(transmitted, previous);
        previous = transmitted;
    }
    // Now holds the peak for the last conductivity in the list, which must stay below 850.
    EXPECT_LT(previous, 0.01 * 85000);
}

TEST(TimeStep, WaveLeavesThroughBothEnds)
{
    SimulationState state = Prepared(0, 0, 0);
    Step(state, 9000);
    double largest = 0;
    // H is scaled up to the size of E so that one limit, 85, serves for both.
    for (int k = 0; k <= LastCell; ++k)
        largest = std::max({largest, std::abs(state.EField[k]), 377 * std::abs(state.HField[k])});
    EXPECT_LT(largest, 1e-3 * 85000);
}
