#include "simulation.h"

#include <cmath>

void PrepareRun(SimulationState& state, const PermittivityChoice& permittivity,
                const ConductivityChoice& conductivity, const ThicknessChoice& thickness)
{
    ClearFloatingPointFlags();
    state.EpsR = permittivity.EpsR;
    state.Sigma = conductivity.Sigma;
    state.SlabTenths = thickness.SlabTenths;
    state.SlabEnd = CheckedAdd(CheckedMul(2, state.SlabTenths), SlabStart);
    // The pulse is longer in a denser slab, so it keeps its length in cells there.
    state.PulseWidth = static_cast<double>(std::sqrt(static_cast<Extended>(state.EpsR)) * PulseBase);
    CheckFloatingPointFlags();
    ComputeCoefficients(state);
}

// Semi-implicit update of a lossy dielectric: the conduction current is averaged
// over the step, so a conducting slab is only a different pair of coefficients.
void ComputeCoefficients(SimulationState& state)
{
    ClearFloatingPointFlags();
    state.CoefH = static_cast<double>(::CoefH);
    // b is held as a double, like every value the program keeps but Sigma.
    const double b = static_cast<double>(state.Sigma * Dt / 2 / Eps0 / static_cast<Extended>(state.EpsR));
    CheckFloatingPointFlags();
    const Extended bExtended = b;
    state.CoefCa = static_cast<double>((1 - bExtended) / (1 + bExtended));
    CheckFloatingPointFlags();
    state.CoefCb = static_cast<double>(DtOverEps0 / static_cast<Extended>(state.EpsR) / Dx / (1 + bExtended));
    CheckFloatingPointFlags();
    state.CoefE = static_cast<double>(::CoefE);
}
