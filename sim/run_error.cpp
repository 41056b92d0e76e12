/*
 * Turns range, integer and floating-point faults into RunError exceptions. Range and integer
 * checks throw at once, while floating-point faults gather, in the processor's flags or in
 * NotedFaults depending on the build, until CheckFloatingPointFlags throws for one of them. Clear
 * first, or faults left by earlier work are blamed on the guarded code.
 */
#include "run_error.h"

#include "fault_noting.h"

#include <cfenv>

void CheckCellRange(long long first, long long last, long long low, long long high)
{
    // An empty range passes whatever its bounds: against 1..3980, 3981..3980 is accepted but
    // 800..3981 throws.
    if (first <= last && (first < low || last > high))
        throw RunError("Range check error");
}

int CheckedAdd(int a, int b)
{
    int sum;
    if (__builtin_add_overflow(a, b, &sum))
        throw RunError("Integer overflow");
    return sum;
}

int CheckedMul(int a, int b)
{
    int product;
    if (__builtin_mul_overflow(a, b, &product))
        throw RunError("Integer overflow");
    return product;
}

namespace {

// The processor's own priority when one operation raises several.
void ThrowFirst(int faults)
{
    if (faults & InvalidOperation)
        throw RunError("Invalid floating point operation");
    if (faults & DivisionByZero)
        throw RunError("Floating point division by zero");
    if (faults & Overflow)
        throw RunError("Floating point overflow");
}

}  // namespace

#if FDTD_FAULTS_FROM_FLAGS

namespace {

constexpr int Watched = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

}  // namespace

void ClearFloatingPointFlags()
{
    std::feclearexcept(Watched);
}

void CheckFloatingPointFlags()
{
    const int raised = std::fetestexcept(Watched);
    if (raised == 0)
        return;
    // Cleared before the throw, which would otherwise leave the fault for the next check to report
    // again.
    std::feclearexcept(Watched);
    ThrowFirst((raised & FE_INVALID ? InvalidOperation : 0) | (raised & FE_DIVBYZERO ? DivisionByZero : 0) |
               (raised & FE_OVERFLOW ? Overflow : 0));
}

void NoteInvalidOperation()
{
    std::feraiseexcept(FE_INVALID);
}

#else

void ClearFloatingPointFlags()
{
    NotedFaults = 0;
}

void CheckFloatingPointFlags()
{
    const int noted = NotedFaults;
    NotedFaults = 0;
    ThrowFirst(noted);
}

void NoteInvalidOperation()
{
    // OR keeps the faults already noted.
    NotedFaults |= InvalidOperation;
}

#endif
