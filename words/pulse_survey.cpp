/*
 * Finds pulses in two passes over the electric field: FindLobes cuts it into runs of one sign and
 * one direction above the floor, and SurveyPulses joins neighbouring runs into pulses. The rest
 * places cells against the slab and measures the largest field.
 */
#include "pulse_survey.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells of one sign travelling one way.
struct Lobe {
    int First, Last, PeakCell;
    double Peak;
    Travel Direction;
};

Travel DirectionAt(const SimulationState& state, int cell)
{
    // Cell 0 has no left neighbour, so its single H value stands for the mean. A product of
    // exactly zero counts as travelling right.
    const double h = cell == 0 ? state.HField[0] : (state.HField[cell - 1] + state.HField[cell]) / 2;
    return state.EField[cell] * h < 0 ? Travel::Left : Travel::Right;
}

std::vector<Lobe> FindLobes(const SimulationState& state, double floor)
{
    std::vector<Lobe> lobes;
    const auto& e = state.EField;
    for (int k = 0; k <= LastCell;) {
        // Written as a negation so that a NaN is skipped like a cell below the floor.
        if (!(std::fabs(e[k]) >= floor)) {
            ++k;
            continue;
        }
        Lobe lobe{k, k, k, e[k], DirectionAt(state, k)};
        const bool positive = e[k] > 0;
        // Stops at the first cell that does not fit without using it up, so that cell can start
        // the next lobe.
        for (++k; k <= LastCell && std::fabs(e[k]) >= floor && (e[k] > 0) == positive &&
                  DirectionAt(state, k) == lobe.Direction;
             ++k) {
            lobe.Last = k;
            if (std::fabs(e[k]) > std::fabs(lobe.Peak)) {
                lobe.Peak = e[k];
                lobe.PeakCell = k;
            }
        }
        lobes.push_back(lobe);
    }
    return lobes;
}

}  // namespace

Zone ZoneOf(int slabEnd, int cell)
{
    if (cell < SlabStart)
        return Zone::InFront;
    // Both faces, SlabStart and slabEnd, belong to the slab.
    return cell <= slabEnd ? Zone::Inside : Zone::Behind;
}

Zone ZoneOf(const SimulationState& state, int cell)
{
    return ZoneOf(state.SlabEnd, cell);
}

bool Pulse::Clean() const
{
    // With a peak of 100, an opposite peak of -25 is still clean and -26 is not.
    return std::fabs(OppositePeak) <= CleanRatio * std::fabs(Peak);
}

std::vector<Pulse> SurveyPulses(const SimulationState& state, double floor)
{
    // Lobes that (nearly) touch and travel the same way are one pulse: the two
    // halves of a pulse that a thin slab gave both signs, where the few cells
    // around the zero between them fall below the floor.
    constexpr int LargestGap = 10;  // cells
    std::vector<Pulse> pulses;
    for (const Lobe& lobe : FindLobes(state, floor)) {
        // Only the last pulse is compared, so a lobe going the other way keeps its neighbours
        // apart. Last cell 100 and first cell 110 join; 111 starts a new pulse.
        if (!pulses.empty() && lobe.First - pulses.back().LastCell <= LargestGap &&
            pulses.back().Direction == lobe.Direction) {
            Pulse& pulse = pulses.back();
            pulse.LastCell = lobe.Last;
            const bool sameSign = (lobe.Peak > 0) == (pulse.Peak > 0);
            // Peak stays the largest of either sign, OppositePeak the largest of the other. Lobes
            // of 10, -30 and 12 give 10, then -30 with 10 opposite, then -30 with 12.
            if (std::fabs(lobe.Peak) > std::fabs(pulse.Peak)) {
                if (!sameSign)
                    pulse.OppositePeak = pulse.Peak;
                pulse.Peak = lobe.Peak;
                pulse.PeakCell = lobe.PeakCell;
            } else if (!sameSign && std::fabs(lobe.Peak) > std::fabs(pulse.OppositePeak)) {
                pulse.OppositePeak = lobe.Peak;
            }
            continue;
        }
        pulses.push_back({lobe.First, lobe.Last, lobe.PeakCell, lobe.Peak, 0, lobe.Direction});
    }
    return pulses;
}

double LargestField(const SimulationState& state, int first, int last)
{
    double largest = 0;
    // The range is inclusive and cut to the grid; an empty one gives 0.
    for (int k = std::max(first, 0); k <= std::min(last, LastCell); ++k)
        largest = std::max(largest, std::fabs(state.EField[k]));
    return largest;
}

double LargestField(const SimulationState& state)
{
    return LargestField(state, 0, LastCell);
}
