#pragma once

#include "cosine.h"
#include "extended.h"

#include <cfenv>
#include <cmath>
#include <type_traits>

// Floating-point faults a run reports: invalid operation, division by zero and
// overflow (underflow and inexact results are not faults). The processor's
// exception flags note them where <cfenv> has them; WebAssembly has no flags,
// and there, or with FDTD_NO_FP_FLAGS, the program notes them itself: the scalar
// arithmetic in Real notes each operation's faults, and the field loops replay
// with it every cell of four whose results' sum is not finite (one result is
// wherever a fault happened, as NaNs and infinities carry through the updates).
#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW) && !defined(FDTD_NO_FP_FLAGS)
#define FDTD_FAULTS_FROM_FLAGS 1
#else
#define FDTD_FAULTS_FROM_FLAGS 0
#endif
inline constexpr bool FaultsFromFlags = FDTD_FAULTS_FROM_FLAGS;

enum FloatingPointFault : int { InvalidOperation = 1, DivisionByZero = 2, Overflow = 4 };

// The faults noted since ClearFloatingPointFlags, where the program notes them.
inline int NotedFaults = 0;

// Raises an invalid operation, as a flag or as a noted fault.
void NoteInvalidOperation();

// A value of T whose operations note the faults IEEE arithmetic raises.
template <typename T>
class Noted {
public:
    Noted(T value) : Value(value) {}

    T Get() const { return Value; }

    friend Noted operator+(Noted a, Noted b) { return Noting(a.Value + b.Value, a, b); }
    friend Noted operator-(Noted a, Noted b) { return Noting(a.Value - b.Value, a, b); }
    friend Noted operator*(Noted a, Noted b) { return Noting(a.Value * b.Value, a, b); }
    friend Noted operator/(Noted a, Noted b)
    {
        if (b.Value == 0 && std::isfinite(a.Value) && a.Value != 0) {
            NotedFaults |= DivisionByZero;
            return a.Value / b.Value;
        }
        return Noting(a.Value / b.Value, a, b);
    }

private:
    // NaN from numbers is an invalid operation (inf - inf, 0 * inf, 0 / 0,
    // inf / inf), infinity from finite numbers an overflow.
    static Noted Noting(T result, Noted a, Noted b)
    {
        if (std::isnan(result) && !std::isnan(a.Value) && !std::isnan(b.Value))
            NotedFaults |= InvalidOperation;
        else if (std::isinf(result) && std::isfinite(a.Value) && std::isfinite(b.Value))
            NotedFaults |= Overflow;
        return result;
    }

    T Value;
};

// The scalar arithmetic of a run: Extended where the processor's flags note its
// faults, Extended that notes them itself elsewhere. Both give the same bits.
using Real = std::conditional_t<FaultsFromFlags, Extended, Noted<Extended>>;

inline Extended Value(Extended x) { return x; }
inline Extended Value(Noted<Extended> x) { return x.Get(); }

// Rounded to the double it is stored as; a finite value beyond double's range overflows.
inline double Narrow(Real x)
{
    const double stored = static_cast<double>(Value(x));
    if (!FaultsFromFlags && std::isinf(stored) && std::isfinite(Value(x)))
        NotedFaults |= Overflow;
    return stored;
}

// a > b; a NaN on either side is an invalid operation, as an ordered comparison
// is in IEEE arithmetic (some compilers compare quietly, so it is raised here).
inline bool Greater(Real a, Real b)
{
    if (std::isunordered(Value(a), Value(b)))
        NoteInvalidOperation();
    return Value(a) > Value(b);
}

// The square root of a negative number is an invalid operation.
inline Real SquareRoot(Real x)
{
    if (!FaultsFromFlags && Value(x) < 0)
        NotedFaults |= InvalidOperation;
    return std::sqrt(Value(x));
}

// The cosine of an infinity is an invalid operation.
inline Real CosineOf(Real x)
{
    if (!FaultsFromFlags && std::isinf(Value(x)))
        NotedFaults |= InvalidOperation;
    return Cosine(Value(x));
}

// Whether field results must be replayed to note their faults: where the
// program notes them, when their sum is not finite (one of them is not, or the
// sum overflowed). Where flags note them, nothing more is computed.
inline bool MayHideFault(double stored)
{
    return !FaultsFromFlags && !std::isfinite(stored);
}

inline bool MayHideFault(double a, double b, double c, double d)
{
    return !FaultsFromFlags && !std::isfinite((a + b) + (c + d));
}
