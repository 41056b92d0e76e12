#pragma once

#include "simulation.h"

#include <cmath>

// Steps done since the simulation's time was zero.
inline int StepsDone(const SimulationState& state)
{
    return static_cast<int>(std::lround(state.SimTime / static_cast<double>(Dt)));
}
