#include "run_error.h"

#include <cfenv>

void CheckCellRange(long long first, long long last, long long low, long long high)
{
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

void ClearFloatingPointFlags()
{
    std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

void CheckFloatingPointFlags()
{
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0)
        return;
    std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // The processor's own priority when one operation raises several.
    if (raised & FE_INVALID)
        throw RunError("Invalid floating point operation");
    if (raised & FE_DIVBYZERO)
        throw RunError("Floating point division by zero");
    throw RunError("Floating point overflow");
}
