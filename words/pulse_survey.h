#pragma once

// The pulses on the grid, found in the field itself: where each is, which way
// it travels and how high its peak is. What the picture shows, told in figures.

#include "simulation.h"

#include <vector>

inline constexpr double MillimetresPerCell = 0.05;

inline double CellMillimetres(int cell) { return cell * MillimetresPerCell; }

enum class Travel { Left = -1, Right = 1 };

// Where a cell lies against the slab.
enum class Zone { InFront, Inside, Behind };

Zone ZoneOf(const SimulationState& state, int cell);
Zone ZoneOf(int slabEnd, int cell);

// A pulse: neighbouring cells whose field stands above the survey's floor and
// travels one way. Its lobes are its runs of one sign; a clean pulse has one
// lobe that dominates, and only a clean pulse's peak is an honest figure.
struct Pulse {
    int FirstCell = 0, LastCell = 0;
    int PeakCell = 0;
    double Peak = 0;         // V/m, signed: the largest |EField| of the pulse
    double OppositePeak = 0; // V/m, signed: the largest of the other sign, 0 if none
    Travel Direction = Travel::Right;

    // The other sign's lobes stay below this share of the peak.
    static constexpr double CleanRatio = 0.25;
    bool Clean() const;
};

// The pulses where |EField| is at least `floor` (V/m), from the left end.
//
// A wave travelling right has HField = +EField / eta (eta the medium's wave
// impedance), one travelling left HField = -EField / eta: the sign of E * H,
// with H taken where E lies (the mean of its two neighbours), tells the way.
// Where two pulses overlap the sign flips between them, and they are told
// apart there.
std::vector<Pulse> SurveyPulses(const SimulationState& state, double floor);

// The largest |EField| on the grid, or within cells first..last.
double LargestField(const SimulationState& state);
double LargestField(const SimulationState& state, int first, int last);
