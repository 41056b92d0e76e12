#include "prepared_state.h"
#include "same_evolution.h"

#include <gtest/gtest.h>


TEST(Coefficients, DefaultChoicesAreFreeSpaceExactly)
{
    const SimulationState state = Prepared(0, 0, 0);
    EXPECT_EQ(state.EpsR, 1.0);
    EXPECT_EQ(state.Sigma, 0);
    EXPECT_EQ(state.SlabTenths, 10);
    EXPECT_EQ(state.SlabEnd, 820);
    EXPECT_EQ(state.PulseWidth, 1.8333333333333335e-11);
    EXPECT_EQ(state.CoefCa, 1.0);
    EXPECT_EQ(state.CoefE, 188.4955592153876);
    // DtOverEps0 / Dx is the literal CoefE exactly in the x87 type; in double the
    // quotient may land one unit in the last place away.
    if (ExtendedIsX87)
        EXPECT_EQ(state.CoefCb, state.CoefE);
    else
        EXPECT_DOUBLE_EQ(state.CoefCb, state.CoefE);
    EXPECT_EQ(state.CoefH, 0.001326291192432461);
}

// Values as printed to six significant digits.
TEST(Coefficients, LossySlabs)
{
    struct Row { int permittivity, conductivity; double b, ca, cb; };
    const Row rows[] = {
        {0, 8, 0.603186, 0.247516, 117.576},     // er=1, 128 S/m
        {2, 4, 0.00942478, 0.981326, 46.6839},   // er=4, 8 S/m
        {4, 1, 0.000294524, 0.999411, 11.7775},  // er=16, 1 S/m
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "er " << row.permittivity << " sigma " << row.conductivity);
        const SimulationState state = Prepared(row.permittivity, row.conductivity, 0);
        EXPECT_NEAR(state.CoefCa, row.ca, 5e-7);
        EXPECT_NEAR(state.CoefCb / row.cb, 1.0, 5e-6);
        EXPECT_NEAR((1 - state.CoefCa) / (1 + state.CoefCa) / row.b, 1.0, 5e-6);
    }
}

TEST(Coefficients, SecondPrepareRunChangesOnlyTheParameters)
{
    SimulationState state = Prepared(0, 0, 0);
    for (int i = 0; i < 500; ++i)
        FDTD_OneIteration(state);
    const SimulationState before = state;

    PrepareRun(state, PermittivityChoices[3], ConductivityChoices[5], ThicknessChoices[9]);
    ExpectSameEvolution(state, before);
    EXPECT_EQ(state.EpsR, 8.0);
    EXPECT_EQ(state.Sigma, 16);
    EXPECT_EQ(state.SlabEnd, 810);
    EXPECT_NE(state.CoefCa, before.CoefCa);
}
