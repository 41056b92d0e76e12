// The time step's loops compute four cells before they store any, so that one
// check finds a fault in any of them; this compares them, bit for bit, with the
// update written literally, cell by cell.
#include "prepared_state.h"
#include "same_evolution.h"

#include <gtest/gtest.h>


namespace {

// The new E comes from the old H and the new H from the new E, so swapping the two sweeps would
// change the result. Each right side is worked out in Extended and rounded to double once, when
// stored; the casts inside the differences widen before subtracting.
void LiteralStep(SimulationState& s)
{
    auto& E = s.EField;
    auto& H = s.HField;
    // Uses the time before it advances, so a run's first step adds the window's value at time 0.
    if (Extended{1.25} * s.PulseWidth > s.SimTime)
        E[SourceCell] = static_cast<double>(E[SourceCell] + Extended{85000} * SourceWindow(s, s.SimTime));
    s.SimTime = static_cast<double>(s.SimTime + Dt);
    for (int k = 1; k <= SlabStart - 1; ++k)
        E[k] = static_cast<double>(E[k] - static_cast<Extended>(s.CoefE) * (static_cast<Extended>(H[k]) - H[k - 1]));
    for (int k = SlabStart; k <= s.SlabEnd; ++k)
        E[k] = static_cast<double>(static_cast<Extended>(s.CoefCa) * E[k] -
                                   static_cast<Extended>(s.CoefCb) * (static_cast<Extended>(H[k]) - H[k - 1]));
    for (int k = s.SlabEnd + 1; k <= LastCell; ++k)
        E[k] = static_cast<double>(E[k] - static_cast<Extended>(s.CoefE) * (static_cast<Extended>(H[k]) - H[k - 1]));
    // E[0] gets the E[1] of two steps before, passed along through both stores. It must be set
    // before the H sweep, which reads it for H[0].
    E[0] = s.LeftStore2;
    s.LeftStore2 = s.LeftStore1;
    s.LeftStore1 = E[1];
    // H[LastCell] would need an E beyond the grid, so it takes the H[LastCell - 1] of two steps
    // before instead.
    for (int k = 0; k <= LastCell - 1; ++k)
        H[k] = static_cast<double>(H[k] - static_cast<Extended>(s.CoefH) * (static_cast<Extended>(E[k + 1]) - E[k]));
    H[LastCell] = s.RightStore2;
    s.RightStore2 = s.RightStore1;
    s.RightStore1 = H[LastCell - 1];
}

}  // namespace

TEST(LiteralStep, SameFieldsBitForBit)
{
    struct Row { int permittivity, conductivity, thickness; };
    const Row rows[] = {{0, 0, 0}, {2, 0, 4}, {4, 1, 8}, {0, 8, 9}, {3, 5, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << PermittivityChoices[row.permittivity].Caption << ", "
                                        << ConductivityChoices[row.conductivity].Caption << " S/m, "
                                        << ThicknessChoices[row.thickness].Caption << " mm");
        SimulationState fast = Prepared(row.permittivity, row.conductivity, row.thickness);
        SimulationState literal = fast;
        for (int i = 0; i < 4000; ++i) {
            FDTD_OneIteration(fast);
            LiteralStep(literal);
        }
        ExpectSameEvolution(fast, literal);
    }
}
