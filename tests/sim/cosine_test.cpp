// The double cosine against the x87 maths library's cosl, and what it does with
// the arguments a faulty run can hand it.
#include "cosine.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// The error of Cosine(x) in units in the last place of the exact cosine, which
// cosl gives to 11 more bits than a double holds.
long double UlpError(double x)
{
    const long double exact = std::cos(static_cast<long double>(x));
    const long double ulp = std::ldexp(1.0L, std::ilogb(exact) - (DBL_MANT_DIG - 1));
    return std::fabs(Cosine(x) - exact) / ulp;
}

// count arguments spread evenly over [-limit, limit], both ends among them, and
// the doubles within a few ulps of every multiple of pi/2 in that range.
std::vector<double> Arguments(long double limit, int count)
{
    std::vector<double> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(static_cast<double>(limit * (2 * i - (count - 1)) / (count - 1)));
    const long double halfPi = std::numbers::pi_v<long double> / 2;
    const long last = std::lround(limit / halfPi);
    for (long k = -last; k <= last; ++k) {
        double x = static_cast<double>(k * halfPi);
        for (int i = 0; i < 8; ++i)
            x = std::nextafter(x, -INFINITY);
        for (int i = 0; i <= 16; ++i, x = std::nextafter(x, INFINITY))
            arguments.push_back(x);
    }
    return arguments;
}

}  // namespace

// The pulse window takes its cosines of 2 pi u / T, 4 pi u / T and 6 pi u / T
// with |u| <= T / 2, so of arguments in [-3 pi, 3 pi].
TEST(Cosine, WithinAnUlpOverThePulseWindowsRange)
{
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "the exact cosine comes from the x87 type's cosl";
    const long double threePi = 3 * std::numbers::pi_v<long double>;
    const std::vector<double> arguments = Arguments(threePi, (1 << 20) + 1);
    ASSERT_EQ(arguments.front(), static_cast<double>(-threePi));
    ASSERT_EQ(arguments[(1 << 20)], static_cast<double>(threePi));

    long double worst = 0;
    double worstAt = 0;
    for (double x : arguments) {
        const long double error = UlpError(x);
        if (error > worst) {
            worst = error;
            worstAt = x;
        }
    }
    std::printf("largest error %.3Lf ulp at %.17g, over %zu arguments in [-3 pi, 3 pi]\n",
                worst, worstAt, arguments.size());
    EXPECT_LE(worst, 1.0L);
}

#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)

// The run's checks take any of these flags for a fault of the step, so a finite
// argument, however large, must raise none of them.
TEST(Cosine, FiniteArgumentsRaiseNoFaultFlag)
{
    const double arguments[] = {
        0.0, -0.0, std::numeric_limits<double>::denorm_min(), DBL_MIN, 1e-300, 0x1p-27,
        0.75, 1.0, 3 * std::numbers::pi, 0x1p+20, std::nextafter(0x1p+20, INFINITY),
        1e7, 0x1p+52, 1e22, 1e300, DBL_MAX, -DBL_MAX, -1e22,
    };
    for (const double x : arguments) {
        SCOPED_TRACE(x);
        std::feclearexcept(FE_ALL_EXCEPT);
        const double c = Cosine(x);
        const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        EXPECT_EQ(raised, 0);
        EXPECT_TRUE(c >= -1 && c <= 1) << c;
    }
}

TEST(Cosine, InfinityIsInvalidAndNanIsQuiet)
{
    struct Case { double x; int flags; };
    const Case cases[] = {
        {INFINITY, FE_INVALID},
        {-INFINITY, FE_INVALID},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        std::feclearexcept(FE_ALL_EXCEPT);
        const double result = Cosine(c.x);
        const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_TRUE(std::isnan(result));
        EXPECT_EQ(raised, c.flags);
    }
}

#endif
