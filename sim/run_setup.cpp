#include "fault_noting.h"
#include "simulation.h"

void PrepareRun(SimulationState& state, const PermittivityChoice& permittivity,
                const ConductivityChoice& conductivity, const ThicknessChoice& thickness)
{
    ClearFloatingPointFlags();
    state.EpsR = permittivity.EpsR;
    state.Sigma = conductivity.Sigma;
    state.SlabTenths = thickness.SlabTenths;
    state.SlabEnd = CheckedAdd(CheckedMul(2, state.SlabTenths), SlabStart);
    // The pulse is longer in a denser slab, so it keeps its length in cells there.
    state.PulseWidth = Narrow(SquareRoot(Real(state.EpsR)) * PulseBase);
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
    const double b = Narrow(Real(state.Sigma) * Dt / 2 / Eps0 / Real(state.EpsR));
    CheckFloatingPointFlags();
    const Real bReal = b;
    state.CoefCa = Narrow((1 - bReal) / (1 + bReal));
    CheckFloatingPointFlags();
    state.CoefCb = Narrow(DtOverEps0 / Real(state.EpsR) / Dx / (1 + bReal));
    CheckFloatingPointFlags();
    state.CoefE = static_cast<double>(::CoefE);
}
