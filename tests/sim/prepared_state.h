#pragma once

#include "simulation.h"

// A fresh state set up for a run from the given rows of the three choice tables.
inline SimulationState Prepared(int permittivity, int conductivity, int thickness)
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[permittivity], ConductivityChoices[conductivity],
               ThicknessChoices[thickness]);
    return state;
}
