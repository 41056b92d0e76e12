#include "grid_theory.h"

#include "simulation.h"

#include <cmath>
#include <numbers>

// A wave exp(j(omega n Dt - kappa k)) on the grid obeys
//     sin(kappa / 2) = sqrt(eps) sin(theta / 2) / S,   theta = omega Dt,
// with S the free-space Courant number. The semi-implicit conduction term
// b = sigma Dt / (2 eps0 er) turns er into eps = er (1 - j b cot(theta / 2)).
//
// The permittivity sits on the electric samples, so a face lies halfway
// between the last vacuum sample and the first slab sample. The waves of
// either medium hold on both of those samples, so the magnetic sample between
// them and the mean of the two electric ones are common to both sides: the
// wave impedance is proportional to cot(kappa / 2), and the slab is exactly
// `cells` cells thick.

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double CellSize = static_cast<double>(Dx);  // m
constexpr double TimeStep = static_cast<double>(Dt);  // s
constexpr double Courant = LightSpeed * TimeStep / CellSize;

const std::complex<double> J{0, 1};

double Theta(double frequency) { return 2 * Pi * frequency * TimeStep; }

// Wavenumber per cell; its imaginary part is negative in a lossy medium.
std::complex<double> GridWavenumber(std::complex<double> permittivity, double theta)
{
    return 2.0 * std::asin(std::sqrt(permittivity) * std::sin(theta / 2) / Courant);
}

}  // namespace

SlabResponse GridSlab(double epsR, double sigma, int cells, double frequency)
{
    const double theta = Theta(frequency);
    const double b = sigma * TimeStep / (2 * VacuumPermittivity * epsR);
    const std::complex<double> vacuum = GridWavenumber(1.0, theta);
    const std::complex<double> slab = GridWavenumber(epsR * (1.0 - J * b / std::tan(theta / 2)), theta);
    return FabryPerot(std::tan(vacuum / 2.0) / std::tan(slab / 2.0), slab * static_cast<double>(cells));
}

// The end sample takes its neighbour's value of two steps ago, E0 z^2 = E1 with
// z = exp(j theta): exact for a wave whose phase per cell is 2 theta. The
// grid's wave has kappa a little above 2 theta; the mismatch grows as theta^2 / 16.
double AbsorbingEndReflection(double frequency)
{
    const double theta = Theta(frequency);
    const std::complex<double> kappa = GridWavenumber(1.0, theta);
    const std::complex<double> z2 = std::exp(2.0 * J * theta);
    return std::abs((std::exp(J * kappa) - z2) / (z2 - std::exp(-J * kappa)));
}
