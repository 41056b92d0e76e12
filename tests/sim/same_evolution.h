#pragma once

#include "simulation.h"

#include <gtest/gtest.h>

#include <cstring>

// Expects the same fields, time and boundary stores, bit for bit: what the time
// step evolves, as opposed to the run parameters.
inline void ExpectSameEvolution(const SimulationState& actual, const SimulationState& expected)
{
    EXPECT_EQ(0, std::memcmp(actual.EField.data(), expected.EField.data(), sizeof actual.EField));
    EXPECT_EQ(0, std::memcmp(actual.HField.data(), expected.HField.data(), sizeof actual.HField));
    EXPECT_EQ(actual.SimTime, expected.SimTime);
    EXPECT_EQ(actual.LeftStore1, expected.LeftStore1);
    EXPECT_EQ(actual.LeftStore2, expected.LeftStore2);
    EXPECT_EQ(actual.RightStore1, expected.RightStore1);
    EXPECT_EQ(actual.RightStore2, expected.RightStore2);
}
