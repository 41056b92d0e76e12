/*
 * Checks the three tables of choices against rows written out here, and that PrepareRun carries a
 * chosen row into the simulation state. Each test first asserts that the sizes match, because its
 * loop then uses one index for both tables; this pins the order of the rows too. Every row
 * prepares a new state, with the other two choices held at their first row.
 */
#include "simulation.h"

#include <gtest/gtest.h>

#include <string>

// Each thickness row: caption, tenths of a millimetre and the slab's last cell.
TEST(Choices, ThicknessRowsGiveTheSlabEnd)
{
    struct Row { std::string caption; int tenths; int slabEnd; };
    // The slab's end is 800 + 2 * tenths: 10 gives 820 and 1200 gives 3200. The thinnest slab,
    // 1/2, comes last, so the rows are not sorted.
    const Row rows[] = {
        {"1", 10, 820},    {"2", 20, 840},    {"3", 30, 860},    {"5", 50, 900},    {"10", 100, 1000},
        {"20", 200, 1200}, {"40", 400, 1600}, {"80", 800, 2400}, {"120", 1200, 3200}, {"1/2", 5, 810},
    };
    ASSERT_EQ(std::size(rows), ThicknessChoices.size());
    for (std::size_t i = 0; i < ThicknessChoices.size(); ++i) {
        SCOPED_TRACE(rows[i].caption);
        EXPECT_EQ(ThicknessChoices[i].Caption, rows[i].caption);
        EXPECT_EQ(ThicknessChoices[i].SlabTenths, rows[i].tenths);
        SimulationState state;
        PrepareRun(state, PermittivityChoices[0], ConductivityChoices[0], ThicknessChoices[i]);
        EXPECT_EQ(state.SlabTenths, rows[i].tenths);
        EXPECT_EQ(state.SlabEnd, rows[i].slabEnd);
    }
}

TEST(Choices, PermittivityRowsAndPulseWidth)
{
    // Pulse width in time steps: 220 * sqrt(er).
    struct Row { std::string caption; double epsR; double widthInSteps; };
    const Row rows[] = {
        {"er=1", 1, 220}, {"er=2", 2, 311.127}, {"er=4", 4, 440}, {"er=8", 8, 622.254}, {"er=16", 16, 880},
    };
    ASSERT_EQ(std::size(rows), PermittivityChoices.size());
    for (std::size_t i = 0; i < PermittivityChoices.size(); ++i) {
        SCOPED_TRACE(rows[i].caption);
        EXPECT_EQ(PermittivityChoices[i].Caption, rows[i].caption);
        EXPECT_EQ(PermittivityChoices[i].EpsR, rows[i].epsR);
        SimulationState state;
        PrepareRun(state, PermittivityChoices[i], ConductivityChoices[0], ThicknessChoices[0]);
        EXPECT_EQ(state.EpsR, rows[i].epsR);
        // The tolerance covers the table's rounding: 220 * sqrt(2) is 311.12698, written as
        // 311.127.
        EXPECT_NEAR(state.PulseWidth / static_cast<double>(Dt), rows[i].widthInSteps, 1e-3);
    }
}

TEST(Choices, ConductivityRows)
{
    const char* captions[] = {"0", "1", "2", "4", "8", "16", "32", "64", "128"};
    const Extended sigmas[] = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    ASSERT_EQ(std::size(captions), ConductivityChoices.size());
    for (std::size_t i = 0; i < ConductivityChoices.size(); ++i) {
        // Compares the text; EXPECT_EQ would compare the pointers.
        EXPECT_STREQ(ConductivityChoices[i].Caption, captions[i]);
        SimulationState state;
        PrepareRun(state, PermittivityChoices[0], ConductivityChoices[i], ThicknessChoices[0]);
        EXPECT_EQ(state.Sigma, sigmas[i]);
    }
}
