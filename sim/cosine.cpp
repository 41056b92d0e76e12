#include "cosine.h"

#include <cstdint>
#include <cstring>

// cos x in double from + - * / alone, so that every IEEE machine rounds it the
// same: x is reduced by pi/2 to n pi/2 + (hi + lo) with |hi + lo| <= pi/4, and
// cos or sin of hi + lo comes from a minimax polynomial according to n mod 4.
// Within 1 ulp of the exact cosine over the pulse window's range, [-3 pi, 3 pi]
// (tests/sim/cosine_test.cpp measures it); the reduction is as precise up to
// |x| = 2^20, and beyond it only deterministic.
//
// The reduction is Cody and Waite's: pi/2 is split into parts of 33 bits, so
// that n times a part is exact for n < 2^20, and each part is followed by its
// rounded remainder. Where x lies so near a multiple of pi/2 that the first
// remainder cancels, the next 33 bits are taken, as fdlibm does; the polynomial
// coefficients are fdlibm's too (Sun Microsystems, 1993).

namespace {

constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double PiOver2Part1 = 0x1.921fb544p+0;       // pi/2's first 33 bits
constexpr double PiOver2Rest1 = 0x1.0b4611a626331p-34;  // pi/2 - part 1, rounded
constexpr double PiOver2Part2 = 0x1.0b4611a6p-34;       // its first 33 bits
constexpr double PiOver2Rest2 = 0x1.3198a2e037073p-69;  // pi/2 - the first two parts, rounded
constexpr double PiOver2Part3 = 0x1.3198a2ep-69;
constexpr double PiOver2Rest3 = 0x1.b839a252049c1p-104;
constexpr double TwoPi = 0x1.921fb54442d18p+2;          // the double nearest 2 pi

// Adding 1.5 * 2^52 to a double below 2^51 rounds it to an integer, which
// then stands in the lowest bits of the sum.
constexpr double RoundingShift = 0x1.8p+52;

// Arguments up to here are reduced with n < 2^20.
constexpr double ReductionLimit = 0x1p+20;

// cos x = 1 - x^2/2 + x^4 (C1 + C2 x^2 + ... + C6 x^10) on [-pi/4, pi/4].
constexpr double C1 = 0x1.555555555554cp-5;
constexpr double C2 = -0x1.6c16c16c15177p-10;
constexpr double C3 = 0x1.a01a019cb1590p-16;
constexpr double C4 = -0x1.27e4f809c52adp-22;
constexpr double C5 = 0x1.1ee9ebdb4b1c4p-29;
constexpr double C6 = -0x1.8fae9be8838d4p-37;

// sin x = x + x^3 (S1 + S2 x^2 + ... + S6 x^10) on [-pi/4, pi/4].
constexpr double S1 = -0x1.5555555555549p-3;
constexpr double S2 = 0x1.111111110f8a6p-7;
constexpr double S3 = -0x1.a01a019c161d5p-13;
constexpr double S4 = 0x1.71de357b1fe7dp-19;
constexpr double S5 = -0x1.ae5e68a2b9cebp-26;
constexpr double S6 = 0x1.5d93a5acfd57cp-33;

// The bits of a double and back (std::bit_cast, which emscripten's libc++ lacks).
std::uint64_t Bits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The biased binary exponent: 0x7ff for infinities and NaNs.
int Exponent(double x) { return static_cast<int>(Bits(x) >> 52 & 0x7ff); }

// cos(x + y) for |x + y| <= pi/4 and |y| tiny against x. 1 - x^2/2 is formed
// with its rounding error carried along, which keeps the result within an ulp
// where x^2/2 is large.
double KernelCos(double x, double y)
{
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double halfZ = 0.5 * z;
    const double w = 1.0 - halfZ;
    return w + (((1.0 - w) - halfZ) + (z * r - x * y));
}

// sin(x + y) for |x + y| <= pi/4 and |y| tiny against x.
double KernelSin(double x, double y)
{
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

struct Reduced {
    unsigned quadrant;  // n mod 4
    double hi, lo;      // x - n pi/2 = hi + lo
};

// x - n pi/2 for 0 <= x <= ReductionLimit, n the integer nearest x * 2/pi.
Reduced ReduceByHalfPi(double x)
{
    const double shifted = x * TwoOverPi + RoundingShift;
    const double n = shifted - RoundingShift;
    double r = x - n * PiOver2Part1;  // exact
    double w = n * PiOver2Rest1;
    double hi = r - w;
    // More than 16 bits cancelled: the remainder is not precise enough.
    if (Exponent(x) - Exponent(hi) > 16) {
        double t = r;
        w = n * PiOver2Part2;
        r = t - w;
        w = n * PiOver2Rest2 - ((t - r) - w);
        hi = r - w;
        if (Exponent(x) - Exponent(hi) > 49) {
            t = r;
            w = n * PiOver2Part3;
            r = t - w;
            w = n * PiOver2Rest3 - ((t - r) - w);
            hi = r - w;
        }
    }
    const double lo = (r - hi) - w;
    return {static_cast<unsigned>(Bits(shifted) & 3), hi, lo};
}

// x mod TwoPi, exact, for x >= 0: a long division in which each multiple
// TwoPi * 2^k is exact and each subtraction is too (y <= x < 2y). Since TwoPi is
// not 2 pi, the result is x mod 2 pi only to about |x| * 2^-54: a deterministic
// and harmless answer for arguments the program never takes.
double ReduceByTwoPi(double x)
{
    double y = TwoPi;
    while (y <= x / 2)
        y += y;
    for (; y >= TwoPi; y /= 2) {
        if (x >= y)
            x -= y;
    }
    return x;
}

}  // namespace

double Cosine(double x)
{
    // Infinity gives NaN and raises invalid; NaN passes through quietly.
    if (Exponent(x) == 0x7ff)
        return x - x;
    const double magnitude = FromBits(Bits(x) & ~(std::uint64_t{1} << 63));
    const Reduced r = ReduceByHalfPi(magnitude <= ReductionLimit ? magnitude : ReduceByTwoPi(magnitude));
    switch (r.quadrant) {
    case 0: return KernelCos(r.hi, r.lo);
    case 1: return -KernelSin(r.hi, r.lo);
    case 2: return -KernelCos(r.hi, r.lo);
    default: return KernelSin(r.hi, r.lo);
    }
}
