#pragma once

#include <cfloat>
#include <limits>

// The type every expression of the simulation and of the plot's coordinates is
// evaluated in: the x87 80-bit extended type where the processor has one, double
// everywhere else. Elsewhere long double is either double itself (armhf) or IEEE
// binary128 done in software (arm64, riscv64, mips64el), some 150 times slower
// than double and no closer to the x87 results; double there gives the same bits
// on every IEEE machine. Defining FDTD_NO_EXTENDED selects double on x86 too.
#if LDBL_MANT_DIG == 64 && !defined(FDTD_NO_EXTENDED)
using Extended = long double;
// A decimal literal of type Extended, rounded once from its digits.
#define EXTENDED_LITERAL(digits) digits##L
#else
using Extended = double;
#define EXTENDED_LITERAL(digits) digits
#endif

// Whether Extended is the x87 type, whose results are the reference arithmetic's.
inline constexpr bool ExtendedIsX87 = std::numeric_limits<Extended>::digits == 64;
