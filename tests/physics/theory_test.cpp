// The slab models and the absorbing-end model on their own, before they judge
// the simulation.

#include "grid_theory.h"
#include "slab_theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

struct Medium {
    double EpsR;
    double Sigma;  // S/m
    int Cells;     // thickness in grid cells
};

constexpr double CellSize = 5e-5;  // m

const Medium Media[] = {
    {4, 0, 201}, {16, 0, 101}, {4, 8, 201}, {1, 128, 11}, {4, 1, 401}, {2, 0, 2401},
};

double Energy(const SlabResponse& s) { return std::norm(s.R) + std::norm(s.T); }

// A slab without loss passes on or returns all that arrives; a lossy one keeps some.
TEST(SlabTheory, ConservesEnergyUnlessTheSlabConducts)
{
    for (const Medium& m : Media) {
        for (const double f : {1e9, 2e10, 8e10}) {
            const SlabResponse continuum = ContinuumSlab(m.EpsR, m.Sigma, m.Cells * CellSize, f);
            const SlabResponse grid = GridSlab(m.EpsR, m.Sigma, m.Cells, f);
            if (m.Sigma == 0) {
                EXPECT_NEAR(Energy(continuum), 1, 1e-12) << m.EpsR << " at " << f;
                EXPECT_NEAR(Energy(grid), 1, 1e-12) << m.EpsR << " at " << f;
            } else {
                EXPECT_LT(Energy(continuum), 1) << m.Sigma << " at " << f;
                EXPECT_LT(Energy(grid), 1) << m.Sigma << " at " << f;
            }
        }
    }
}

TEST(SlabTheory, HalfWaveSlabIsInvisible)
{
    const double thickness = 0.01, index = 2;
    const double f = LightSpeed / (2 * index * thickness);
    const SlabResponse s = ContinuumSlab(index * index, 0, thickness, f);
    EXPECT_NEAR(std::abs(s.R), 0, 1e-12);
    EXPECT_NEAR(std::abs(s.T), 1, 1e-12);
}

// Far thinner than the skin depth, a conducting film is a sheet of conductance
// sigma d across a line of impedance 120 pi ohm on each side.
TEST(SlabTheory, ThinConductingFilmIsAShuntConductance)
{
    const double sigma = 128, thickness = 11 * CellSize;
    const double sheet = sigma * thickness * 120 * std::numbers::pi / 2;
    const SlabResponse s = ContinuumSlab(1, sigma, thickness, 1e3);
    EXPECT_NEAR(std::abs(s.T), 1 / (1 + sheet), 1e-6);
    EXPECT_NEAR(std::abs(s.R), sheet / (1 + sheet), 1e-6);
}

// When every length in the wave spans many cells the grid is a continuum: the
// grid model must then agree with the textbook one, phase included.
TEST(GridTheory, SlabBecomesTheContinuumOneForLongWaves)
{
    for (const Medium& m : Media) {
        const double f = 1e8;  // 60000 cells a wavelength in vacuum; a skin depth of 90 in the 128 S/m film
        const SlabResponse continuum = ContinuumSlab(m.EpsR, m.Sigma, m.Cells * CellSize, f);
        const SlabResponse grid = GridSlab(m.EpsR, m.Sigma, m.Cells, f);
        EXPECT_LT(std::abs(grid.R - continuum.R), 1e-5) << m.EpsR << ", " << m.Sigma << ", " << m.Cells;
        EXPECT_LT(std::abs(grid.T - continuum.T), 1e-5) << m.EpsR << ", " << m.Sigma << ", " << m.Cells;
    }
}

// The absorbing end is exact at low frequency and fails as theta^2 / 16.
TEST(GridTheory, AbsorbingEndReflectionGrowsWithTheSquareOfFrequency)
{
    const double dt = 8.333333333333333e-14;  // s
    for (const double f : {1e9, 1e10, 5e10}) {
        const double theta = 2 * std::numbers::pi * f * dt;
        EXPECT_NEAR(AbsorbingEndReflection(f), theta * theta / 16, 0.01 * theta * theta / 16) << f;
    }
}

}  // namespace
