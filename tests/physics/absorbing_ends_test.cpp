// The absorbing grid ends, in a grid of vacuum: what comes back from each end
// after the pulse has left, for each of the program's pulse widths.
//
// A probe in the middle of the grid sees three separate pulses: the source's
// right-going half on its way out, then what the left end returns of the
// left-going half, then what the right end returns of the right-going one.

#include "grid_theory.h"
#include "probe_run.h"
#include "fourier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

// Names the pulse in test failures; found by argument lookup next to the type.
static void PrintTo(const PermittivityChoice& choice, std::ostream* os)
{
    *os << choice.Caption << " pulse";
}

namespace {

constexpr int Probe = LastCell / 2;
constexpr int StepsPerCell = 2;  // vacuum: half a cell per step
constexpr int TransformLength = 1 << 15;

// The pulses' arrivals at the probe, in steps from the start.
constexpr int DirectArrival = StepsPerCell * (Probe - SourceCell);
constexpr int LeftEndArrival = StepsPerCell * (SourceCell + Probe);
constexpr int RightEndArrival = StepsPerCell * ((LastCell - SourceCell) + (LastCell - Probe));

struct Windows {
    std::vector<double> Direct, LeftEnd, RightEnd;
};

// Runs a vacuum grid with this permittivity's pulse and cuts the probe record
// halfway between the pulses.
Windows RecordPulses(const PermittivityChoice& permittivity)
{
    const SimulationState vacuum = FreeSpaceTwin(PreparedState({permittivity, ConductivityChoices[0], ThicknessChoices[0]}));
    const int pulseSteps = static_cast<int>(std::ceil(vacuum.PulseWidth / static_cast<double>(Dt)));
    const int gap = (LeftEndArrival - DirectArrival - pulseSteps) / 2;
    const int firstCut = DirectArrival + pulseSteps + gap;
    const int secondCut = (LeftEndArrival + pulseSteps + RightEndArrival) / 2;
    const auto record = RecordEField(vacuum, {Probe}, RightEndArrival + pulseSteps + gap)[0];
    return {{record.begin(), record.begin() + firstCut},
            {record.begin() + firstCut, record.begin() + secondCut},
            {record.begin() + secondCut, record.end()}};
}

double Peak(const std::vector<double>& record)
{
    double peak = 0;
    for (const double value : record)
        peak = std::max(peak, std::abs(value));
    return peak;
}

double Decibels(double ratio) { return 20 * std::log10(ratio); }

class AbsorbingEnds : public testing::TestWithParam<PermittivityChoice> {};

TEST_P(AbsorbingEnds, ReturnLessThan70dB)
{
    const Windows pulses = RecordPulses(GetParam());
    const double left = Decibels(Peak(pulses.LeftEnd) / Peak(pulses.Direct));
    const double right = Decibels(Peak(pulses.RightEnd) / Peak(pulses.Direct));
    std::printf("%s pulse: left end returns %.1f dB, right end %.1f dB of the incident peak\n",
                GetParam().Caption, left, right);
    EXPECT_LT(left, -70);
    EXPECT_LT(right, -70);
}

// Each end returns |Gamma(f)| of every frequency, as the grid's own dispersion
// predicts: the return is the scheme's, not a fault of the end cells.
// Tolerance: the cuts between the windows pass through the direct pulse's
// dispersive wake (~1e-6 of its peak), which shows at the band's edge, where
// the pulse's spectrum is down to 1% of its peak.
constexpr double GammaTolerance = 5e-6;

TEST_P(AbsorbingEnds, ReturnTheGridsPredictedFraction)
{
    const Windows pulses = RecordPulses(GetParam());
    const Spectrum direct = SpectrumOf(pulses.Direct, TransformLength);
    const Spectrum left = SpectrumOf(pulses.LeftEnd, TransformLength);
    const Spectrum right = SpectrumOf(pulses.RightEnd, TransformLength);
    const std::vector<int> band = UsefulBand(direct);
    ASSERT_FALSE(band.empty());
    double worst = 0;
    for (const int k : band) {
        const double gamma = AbsorbingEndReflection(BinFrequency(k, TransformLength));
        worst = std::max({worst, std::abs(std::abs(left[k] / direct[k]) - gamma),
                          std::abs(std::abs(right[k] / direct[k]) - gamma)});
    }
    const double top = AbsorbingEndReflection(BinFrequency(band.back(), TransformLength));
    std::printf("%s pulse: |Gamma| up to %.2e at the band's top, measured within %.1e\n",
                GetParam().Caption, top, worst);
    EXPECT_LT(worst, GammaTolerance);
}

std::string PulseName(const testing::TestParamInfo<PermittivityChoice>& info)
{
    std::string name = info.param.Caption;
    std::replace(name.begin(), name.end(), '=', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pulses, AbsorbingEnds, testing::ValuesIn(PermittivityChoices), PulseName);

}  // namespace
