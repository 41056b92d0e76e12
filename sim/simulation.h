#pragma once

// One-dimensional FDTD simulation of a pulse crossing a dielectric slab.
//
// The grid holds 3981 electric samples EField[k] at x = k * Dx; HField[k] lies
// between EField[k] and EField[k + 1]. The slab occupies the electric samples
// SlabStart..SlabEnd inclusive; everything else is free space.
//
// Arithmetic: every expression is evaluated in Extended (extended.h) and
// rounded to double only where a value is stored.

#include "extended.h"
#include "run_error.h"

#include <array>
#include <cstdint>
#include <numbers>

inline constexpr int LastCell = 3980;
inline constexpr int SlabStart = 800;
inline constexpr int SourceCell = 260;

inline constexpr Extended Dx = EXTENDED_LITERAL(5e-5);                            // m
inline constexpr Extended Dt = EXTENDED_LITERAL(8.333333333333333e-14);           // s, half a cell per step in free space
inline constexpr Extended Eps0 = EXTENDED_LITERAL(8.841941282883074e-12);         // F/m, 1e-9 / (36 pi)
inline constexpr Extended DtOverEps0 = EXTENDED_LITERAL(0.009424777960769380);    // s m/F
inline constexpr Extended CoefE = EXTENDED_LITERAL(188.4955592153876);            // Dt / (Eps0 Dx) = 60 pi
inline constexpr Extended CoefH = EXTENDED_LITERAL(0.001326291192432461);         // Dt / (mu0 Dx)
inline constexpr Extended PulseBase = EXTENDED_LITERAL(1.83333333333333333e-11);  // s, pulse width at er = 1
inline constexpr Extended SourceAmplitude = 85000;                                // V/m
inline constexpr Extended Pi = std::numbers::pi_v<Extended>;

struct SimulationState {
    std::array<double, LastCell + 1> EField{};  // V/m
    std::array<double, LastCell + 1> HField{};  // A/m
    double SimTime = 0;                         // s
    double LeftStore1 = 0, LeftStore2 = 0;      // EField[1] one and two steps ago
    double RightStore1 = 0, RightStore2 = 0;    // HField[3979] one and two steps ago
    double EpsR = 0;
    Extended Sigma = 0;                         // S/m
    std::int32_t SlabTenths = 0;                // slab thickness in tenths of a millimetre
    std::int32_t SlabEnd = 0;                   // last cell of the slab
    double PulseWidth = 0;                      // s
    double CoefCa = 0, CoefCb = 0;              // slab update coefficients
    double CoefE = 0, CoefH = 0;                // free-space update coefficients
};

struct PermittivityChoice { const char* Caption; double EpsR; };
struct ConductivityChoice { const char* Caption; Extended Sigma; };
struct ThicknessChoice    { const char* Caption; std::int32_t SlabTenths; };

extern const std::array<PermittivityChoice, 5> PermittivityChoices;
extern const std::array<ConductivityChoice, 9> ConductivityChoices;
extern const std::array<ThicknessChoice, 10> ThicknessChoices;

// Sets the slab parameters and coefficients for the next run; leaves the fields,
// the time and the boundary stores as they are. Throws RunError.
void PrepareRun(SimulationState& state, const PermittivityChoice& permittivity,
                const ConductivityChoice& conductivity, const ThicknessChoice& thickness);

// Update coefficients from EpsR and Sigma. Throws RunError.
void ComputeCoefficients(SimulationState& state);

// Four-term Blackman-Harris window over 0..PulseWidth, 1 at its middle.
double SourceWindow(const SimulationState& state, double x);

// Advances the state by one time step. Throws RunError.
void FDTD_OneIteration(SimulationState& state);
