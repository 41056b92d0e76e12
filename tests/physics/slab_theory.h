#pragma once

// Normal-incidence reflection and transmission of a homogeneous slab in vacuum.
// Phasors follow exp(j omega t); a wave travelling towards +x goes as
// exp(-j k x), so loss makes Im k negative. R is referred to the front face,
// T relates the wave leaving the rear face to the one arriving at the front.

#include <complex>
#include <numbers>

inline constexpr double VacuumPermittivity = 1e-9 / (36 * std::numbers::pi);  // F/m
inline constexpr double LightSpeed = 3e8;  // m/s, 1 / sqrt(mu0 eps0) with mu0 = 4 pi 1e-7

struct SlabResponse {
    std::complex<double> R, T;
};

// Multiple reflections inside a slab whose wave impedance is `impedance` times
// that of vacuum and which delays a crossing wave by the phase `crossing`
// (k times the thickness; complex when the slab absorbs).
SlabResponse FabryPerot(std::complex<double> impedance, std::complex<double> crossing);

// A continuous medium of complex relative permittivity er - j sigma / (omega eps0);
// thickness in m, frequency in Hz.
SlabResponse ContinuumSlab(double epsR, double sigma, double thickness, double frequency);
