#pragma once

#include "simulation.h"

// Simulation states the plot is drawn from.

inline SimulationState Prepared(int thickness = 0)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[0], ConductivityChoices[0], ThicknessChoices[thickness]);
    return state;
}

inline SimulationState Uniform(double value)
{
    SimulationState state = Prepared();
    state.EField.fill(value);
    return state;
}

inline SimulationState PulseInFlight(int permittivity, int conductivity, int thickness, int steps)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[permittivity], ConductivityChoices[conductivity],
               ThicknessChoices[thickness]);
    for (int i = 0; i < steps; ++i)
        FDTD_OneIteration(state);
    return state;
}

// A field of teeth over the thickest slab; steep ones when the step between
// neighbouring drawn cells spans many pixel rows.
inline SimulationState Sawtooth(int multiplier, int period, double voltsPerStep)
{
    SimulationState state = Prepared(8);
    for (int k = 0; k <= LastCell; ++k)
        state.EField[k] = (k * multiplier % period - period / 2) * voltsPerStep;
    return state;
}
