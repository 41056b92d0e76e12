/*
 * Sums a slab's internal echoes in closed form, from an impedance and phase that ContinuumSlab
 * derives from the material.
 */
#include "slab_theory.h"

namespace {

const std::complex<double> J{0, 1};

}  // namespace

SlabResponse FabryPerot(std::complex<double> impedance, std::complex<double> crossing)
{
    const std::complex<double> r = (impedance - 1.0) / (impedance + 1.0);  // front face, from vacuum
    const std::complex<double> roundTrip = std::exp(-2.0 * J * crossing);
    // Each round trip scales the echo by r * r * roundTrip; this is the geometric series'
    // denominator.
    const std::complex<double> echoes = 1.0 - r * r * roundTrip;
    return {r * (1.0 - roundTrip) / echoes, (1.0 - r * r) * std::exp(-J * crossing) / echoes};
}

SlabResponse ContinuumSlab(double epsR, double sigma, double thickness, double frequency)
{
    const double omega = 2 * std::numbers::pi * frequency;
    // The principal root keeps the imaginary part negative, so the wave decays in a lossy slab.
    const std::complex<double> index = std::sqrt(std::complex<double>(epsR, -sigma / (omega * VacuumPermittivity)));
    return FabryPerot(1.0 / index, omega / LightSpeed * index * thickness);
}
