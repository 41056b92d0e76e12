#pragma once

// Runs of the real simulation core with the electric field recorded at a few
// cells after every step.

#include "simulation.h"

#include <string_view>
#include <vector>

struct SlabChoice {
    const PermittivityChoice& Permittivity;
    const ConductivityChoice& Conductivity;
    const ThicknessChoice& Thickness;
};

// The choice-table rows with these captions.
SlabChoice FindChoice(std::string_view epsR, std::string_view sigma, std::string_view thickness);

// A state prepared from zero fields, as the program prepares its first run.
SimulationState PreparedState(const SlabChoice& choice);

// The same state with vacuum in place of the slab; the pulse stays the one the
// slab's permittivity chooses.
SimulationState FreeSpaceTwin(const SimulationState& state);

// EField[cells[i]] after each of `steps` steps, one record per cell.
std::vector<std::vector<double>> RecordEField(SimulationState state, const std::vector<int>& cells, int steps);
