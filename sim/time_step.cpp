#include "cosine.h"
#include "simulation.h"

namespace {

// E[k] := E[k] - coef * (H[k] - H[k-1]) for k = first..last.
// The previous cell's H stays in a register rather than being loaded twice.
void UpdateFreeSpaceE(SimulationState& s, int first, int last, Extended coef)
{
    double* e = s.EField.data();
    const double* h = s.HField.data();
    Extended hPrev = h[first - 1];
    for (int k = first; k <= last; ++k) {
        const Extended hHere = h[k];
        e[k] = static_cast<double>(e[k] - coef * (hHere - hPrev));
        hPrev = hHere;
    }
}

// Lossy dielectric: E[k] := Ca * E[k] - Cb * (H[k] - H[k-1]).
void UpdateSlabE(SimulationState& s, int first, int last)
{
    const Extended ca = s.CoefCa, cb = s.CoefCb;
    double* e = s.EField.data();
    const double* h = s.HField.data();
    Extended hPrev = h[first - 1];
    for (int k = first; k <= last; ++k) {
        const Extended hHere = h[k];
        e[k] = static_cast<double>(ca * e[k] - cb * (hHere - hPrev));
        hPrev = hHere;
    }
}

// H[k] := H[k] - CoefH * (E[k+1] - E[k]) for k = 0..LastCell-1.
void UpdateH(SimulationState& s)
{
    const Extended coef = s.CoefH;
    const double* e = s.EField.data();
    double* h = s.HField.data();
    Extended eHere = e[0];
    for (int k = 0; k < LastCell; ++k) {
        const Extended eNext = e[k + 1];
        h[k] = static_cast<double>(h[k] - coef * (eNext - eHere));
        eHere = eNext;
    }
}

}  // namespace

double SourceWindow(const SimulationState& state, double x)
{
    const Extended width = state.PulseWidth;
    const double u = static_cast<double>(x - width / 2);
    if (x > state.PulseWidth)
        return 0;
    const Extended arg1 = 2 * Pi * u / width;
    const Extended arg2 = 4 * Pi * u / width;
    const Extended arg3 = 6 * Pi * u / width;
    // A zero width must report the division, not what the cosine makes of it.
    CheckFloatingPointFlags();
    const Extended cos1 = Cosine(arg1), cos2 = Cosine(arg2), cos3 = Cosine(arg3);
    return static_cast<double>(((EXTENDED_LITERAL(0.48829) * cos1 + EXTENDED_LITERAL(0.35875)) +
                                EXTENDED_LITERAL(0.14128) * cos2) + EXTENDED_LITERAL(0.01168) * cos3);
}

void FDTD_OneIteration(SimulationState& state)
{
    auto& e = state.EField;
    auto& h = state.HField;
    ClearFloatingPointFlags();

    // Soft source: adds the pulse to whatever field passes the source cell.
    if (Extended{1.25} * state.PulseWidth > state.SimTime)
        e[SourceCell] = static_cast<double>(e[SourceCell] + SourceAmplitude * SourceWindow(state, state.SimTime));
    state.SimTime = static_cast<double>(state.SimTime + Dt);
    CheckFloatingPointFlags();

    // Update electric field: free space, slab, free space.
    UpdateFreeSpaceE(state, 1, SlabStart - 1, state.CoefE);
    CheckFloatingPointFlags();
    if (state.SlabEnd >= SlabStart) {
        CheckCellRange(SlabStart, state.SlabEnd, 1, LastCell);
        UpdateSlabE(state, SlabStart, state.SlabEnd);
        CheckFloatingPointFlags();
    }
    const int rightFirst = CheckedAdd(state.SlabEnd, 1);
    CheckCellRange(rightFirst, LastCell, 1, LastCell);
    if (rightFirst <= LastCell) {
        UpdateFreeSpaceE(state, rightFirst, LastCell, state.CoefE);
        CheckFloatingPointFlags();
    }

    // Simple ABC at the left end: E[0] takes E[1] of two steps ago.
    e[0] = state.LeftStore2;
    state.LeftStore2 = state.LeftStore1;
    state.LeftStore1 = e[1];

    // Update magnetic field.
    UpdateH(state);
    CheckFloatingPointFlags();

    // Simple ABC at the right end: H[3980] takes H[3979] of two steps ago.
    h[LastCell] = state.RightStore2;
    state.RightStore2 = state.RightStore1;
    state.RightStore1 = h[LastCell - 1];
}
