#include "fault_noting.h"
#include "simulation.h"

namespace {

// The updates of one element, in the loops' arithmetic (Extended) and, to note
// the faults of an element whose result is not finite, in Real.
template <typename R>
R FreeSpaceE(R e, R hHere, R hPrev, R coef)
{
    return e - coef * (hHere - hPrev);
}

template <typename R>
R SlabE(R e, R hHere, R hPrev, R ca, R cb)
{
    return ca * e - cb * (hHere - hPrev);
}

template <typename R>
R NextH(R h, R eNext, R eHere, R coef)
{
    return h - coef * (eNext - eHere);
}

// Runs the update of cells first..last: next(k) is cell k's new value in the
// loop's arithmetic, noted(k) the same in Real, which notes its faults. Four
// cells are computed before any is stored, so that where they may hide a fault
// each can be replayed from the values it was computed from; one check for four
// cells keeps the loop within a tenth of its time with flags.
template <typename Next, typename Noted>
void UpdateCells(double* target, int first, int last, Next next, Noted noted)
{
    int k = first;
    for (; k + 3 <= last; k += 4) {
        const double a = next(k), b = next(k + 1), c = next(k + 2), d = next(k + 3);
        if (MayHideFault(a, b, c, d)) [[unlikely]]
            for (int i = k; i < k + 4; ++i)
                Narrow(noted(i));
        target[k] = a;
        target[k + 1] = b;
        target[k + 2] = c;
        target[k + 3] = d;
    }
    for (; k <= last; ++k) {
        const double value = next(k);
        if (MayHideFault(value)) [[unlikely]]
            Narrow(noted(k));
        target[k] = value;
    }
}

// E[k] := E[k] - coef * (H[k] - H[k-1]) for k = first..last.
void UpdateFreeSpaceE(SimulationState& s, int first, int last, Extended coef)
{
    double* e = s.EField.data();
    const double* h = s.HField.data();
    UpdateCells(
        e, first, last,
        [=](int k) { return static_cast<double>(FreeSpaceE<Extended>(e[k], h[k], h[k - 1], coef)); },
        [=](int k) { return FreeSpaceE<Real>(e[k], h[k], h[k - 1], coef); });
}

// Lossy dielectric: E[k] := Ca * E[k] - Cb * (H[k] - H[k-1]).
void UpdateSlabE(SimulationState& s, int first, int last)
{
    const Extended ca = s.CoefCa, cb = s.CoefCb;
    double* e = s.EField.data();
    const double* h = s.HField.data();
    UpdateCells(
        e, first, last,
        [=](int k) { return static_cast<double>(SlabE<Extended>(e[k], h[k], h[k - 1], ca, cb)); },
        [=](int k) { return SlabE<Real>(e[k], h[k], h[k - 1], ca, cb); });
}

// H[k] := H[k] - CoefH * (E[k+1] - E[k]) for k = 0..LastCell-1.
void UpdateH(SimulationState& s)
{
    const Extended coef = s.CoefH;
    const double* e = s.EField.data();
    double* h = s.HField.data();
    UpdateCells(
        h, 0, LastCell - 1,
        [=](int k) { return static_cast<double>(NextH<Extended>(h[k], e[k + 1], e[k], coef)); },
        [=](int k) { return NextH<Real>(h[k], e[k + 1], e[k], coef); });
}

}  // namespace

double SourceWindow(const SimulationState& state, double x)
{
    const Real width = state.PulseWidth;
    const double u = Narrow(x - width / 2);
    if (Greater(x, state.PulseWidth))
        return 0;
    const Real arg1 = 2 * Pi * Real(u) / width;
    const Real arg2 = 4 * Pi * Real(u) / width;
    const Real arg3 = 6 * Pi * Real(u) / width;
    // A zero width must report the division, not what the cosine makes of it.
    CheckFloatingPointFlags();
    const Real cos1 = CosineOf(arg1), cos2 = CosineOf(arg2), cos3 = CosineOf(arg3);
    return Narrow(((EXTENDED_LITERAL(0.48829) * cos1 + EXTENDED_LITERAL(0.35875)) + EXTENDED_LITERAL(0.14128) * cos2) +
                  EXTENDED_LITERAL(0.01168) * cos3);
}

void FDTD_OneIteration(SimulationState& state)
{
    auto& e = state.EField;
    auto& h = state.HField;
    ClearFloatingPointFlags();

    // Soft source: adds the pulse to whatever field passes the source cell.
    if (Greater(Real{1.25} * state.PulseWidth, state.SimTime))
        e[SourceCell] = Narrow(Real(e[SourceCell]) + SourceAmplitude * Real(SourceWindow(state, state.SimTime)));
    state.SimTime = Narrow(Real(state.SimTime) + Dt);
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
