#pragma once

#include "simulation.h"

// How long `steps` time steps take alone, from rest with the default choices,
// in the units of `now()`: the same loop in the page's module and natively, for
// the benchmark that sets the two against each other.
template <typename Now>
double TimeSteps(int steps, Now now)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[0], ConductivityChoices[0], ThicknessChoices[0]);
    const double start = now();
    for (int step = 0; step < steps; ++step)
        FDTD_OneIteration(state);
    const double elapsed = now() - start;
    // The steps' result is used, so none of them is left out.
    volatile double sink = state.EField[SourceCell];
    (void)sink;
    return elapsed;
}
