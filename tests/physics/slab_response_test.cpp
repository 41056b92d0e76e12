// The core's reflected and transmitted pulses against slab theory.
//
// Each case runs the slab and, as the incident wave, the same state with vacuum
// in its place (the pulse's width follows the slab's permittivity, so it must
// be the slab's own pulse). At the front probe the slab run minus the vacuum
// run is the reflected wave; at the rear probe the ratio of the two runs is T.

#include "grid_theory.h"
#include "probe_run.h"
#include "slab_theory.h"
#include "fourier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

struct SlabCase {
    const char* EpsR;
    const char* Sigma;
    const char* Thickness;
};

const SlabCase SlabCases[] = {
    {"er=4", "0", "10"},
    {"er=16", "0", "5"},
    {"er=4", "8", "10"},
    {"er=1", "128", "1/2"},
    {"er=4", "1", "20"},  // thick and lossy
};

void PrintTo(const SlabCase& slabCase, std::ostream* os)
{
    *os << slabCase.EpsR << ", " << slabCase.Sigma << " S/m, " << slabCase.Thickness << " mm";
}

// Long enough for every case to die out at both probes: the er=16 slab keeps
// 36% of a wave's amplitude per 1616-step round trip, and the conducting slabs
// let their low-frequency field go over a few thousand steps.
constexpr int RecordSteps = 32000;
constexpr int TransformLength = 1 << 17;  // 4x the record: fine enough for the slab's fringes

// Midway between the source and the slab, and as far behind the slab.
constexpr int FrontProbe = (SourceCell + SlabStart) / 2;
constexpr int ProbeGap = SlabStart - FrontProbe;

// Grid dispersion: at the band's top a wavelength in the slab spans about 35
// cells, so the wave runs 0.13% slow there and the slab's fringes drift
// against those of a continuous medium; in the 128 S/m film the skin depth
// shrinks to two cells.
constexpr double ContinuumToleranceR = 3.5e-2;
constexpr double ContinuumToleranceT = 1.5e-2;

// Rounding and the records' truncation.
constexpr double GridToleranceFloor = 1e-6;

// Largest deviation of the measured |R| and |T| from a model over the band.
struct Deviation {
    double R = 0, T = 0;
    void Add(double deviationR, double deviationT)
    {
        R = std::max(R, deviationR);
        T = std::max(T, deviationT);
    }
};

class SlabPulse : public testing::TestWithParam<SlabCase> {};

TEST_P(SlabPulse, MatchesSlabTheoryOverThePulseBand)
{
    const SlabCase& slabCase = GetParam();
    const SlabChoice choice = FindChoice(slabCase.EpsR, slabCase.Sigma, slabCase.Thickness);
    const double epsR = choice.Permittivity.EpsR;
    const double sigma = static_cast<double>(choice.Conductivity.Sigma);
    // The slab holds 2 * SlabTenths + 1 electric samples, so on the grid it is
    // one cell thicker than its caption says; theory gets that thickness.
    const int cells = 2 * choice.Thickness.SlabTenths + 1;
    const double thickness = cells * static_cast<double>(Dx);
    const int rearProbe = SlabStart + cells - 1 + ProbeGap;

    const SimulationState slab = PreparedState(choice);
    const auto withSlab = RecordEField(slab, {FrontProbe, rearProbe}, RecordSteps);
    const auto vacuum = RecordEField(FreeSpaceTwin(slab), {FrontProbe, rearProbe}, RecordSteps);

    std::vector<double> reflected(RecordSteps);
    for (int n = 0; n < RecordSteps; ++n)
        reflected[n] = withSlab[0][n] - vacuum[0][n];

    const Spectrum incident = SpectrumOf(vacuum[0], TransformLength);
    const Spectrum reflection = SpectrumOf(reflected, TransformLength);
    const Spectrum passedVacuum = SpectrumOf(vacuum[1], TransformLength);
    const Spectrum passedSlab = SpectrumOf(withSlab[1], TransformLength);

    const std::vector<int> band = UsefulBand(incident);
    ASSERT_FALSE(band.empty());
    Deviation continuum, grid;
    double gridShare = 0;  // largest deviation from the grid model, in units of its tolerance
    for (const int k : band) {
        const double f = BinFrequency(k, TransformLength);
        const double r = std::abs(reflection[k] / incident[k]);
        const double t = std::abs(passedSlab[k] / passedVacuum[k]);
        const SlabResponse textbook = ContinuumSlab(epsR, sigma, thickness, f);
        const SlabResponse exact = GridSlab(epsR, sigma, cells, f);
        continuum.Add(std::abs(r - std::abs(textbook.R)), std::abs(t - std::abs(textbook.T)));
        grid.Add(std::abs(r - std::abs(exact.R)), std::abs(t - std::abs(exact.T)));

        // The absorbing ends send back |Gamma| of every wave that reaches them,
        // and the returns pass the probes as well. The reflected record takes
        // them from the incident, reflected (twice) and transmitted waves, at
        // most 4 |Gamma| in all; the rear probe's ratio only through the slab,
        // at most 2 |Gamma| |R| |T|.
        const double gamma = AbsorbingEndReflection(f);
        gridShare = std::max({gridShare,
                              std::abs(r - std::abs(exact.R)) / (4 * gamma + GridToleranceFloor),
                              std::abs(t - std::abs(exact.T)) / (2 * gamma * std::abs(exact.T) + GridToleranceFloor)});
    }

    std::printf("%s, %s S/m, %s mm (%d cells): band %.1f-%.1f GHz; "
                "max | |R| - theory |: continuum %.2e, grid %.2e; "
                "max | |T| - theory |: continuum %.2e, grid %.2e; "
                "worst grid deviation %.2f of its tolerance\n",
                slabCase.EpsR, slabCase.Sigma, slabCase.Thickness, cells,
                BinFrequency(band.front(), TransformLength) / 1e9, BinFrequency(band.back(), TransformLength) / 1e9,
                continuum.R, grid.R, continuum.T, grid.T, gridShare);

    EXPECT_LT(continuum.R, ContinuumToleranceR);
    EXPECT_LT(continuum.T, ContinuumToleranceT);
    EXPECT_LT(gridShare, 1);
}

std::string CaseName(const testing::TestParamInfo<SlabCase>& info)
{
    std::string name = std::string(info.param.EpsR) + "_" + info.param.Sigma + "Sm_" + info.param.Thickness + "mm";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Slabs, SlabPulse, testing::ValuesIn(SlabCases), CaseName);

}  // namespace
