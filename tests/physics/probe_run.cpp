/*
 * Finds slab choices by caption, prepares a state from them and steps it while recording the field
 * at the probes.
 */
#include "probe_run.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Returns a reference into the table, which SlabChoice goes on holding, so the table must outlive
// the choice.
template <typename Table>
const typename Table::value_type& Row(const Table& table, std::string_view caption)
{
    const auto row = std::find_if(table.begin(), table.end(),
                                  [caption](const auto& r) { return caption == r.Caption; });
    if (row == table.end())
        throw std::invalid_argument("no choice captioned " + std::string(caption));
    return *row;
}

}  // namespace

SlabChoice FindChoice(std::string_view epsR, std::string_view sigma, std::string_view thickness)
{
    return {Row(PermittivityChoices, epsR), Row(ConductivityChoices, sigma), Row(ThicknessChoices, thickness)};
}

SimulationState PreparedState(const SlabChoice& choice)
{
    SimulationState state;
    PrepareRun(state, choice.Permittivity, choice.Conductivity, choice.Thickness);
    return state;
}

SimulationState FreeSpaceTwin(const SimulationState& state)
{
    SimulationState twin = state;
    // The pulse width is copied with the rest; only two coefficients change, so both runs get the
    // same incident pulse.
    twin.CoefCa = 1;
    twin.CoefCb = twin.CoefE;
    return twin;
}

// Taking the state by value leaves the caller's at its start, ready for a twin or another run.
std::vector<std::vector<double>> RecordEField(SimulationState state, const std::vector<int>& cells, int steps)
{
    std::vector<std::vector<double>> records(cells.size());
    for (auto& record : records)
        record.reserve(steps);
    for (int n = 0; n < steps; ++n) {
        FDTD_OneIteration(state);
        for (std::size_t i = 0; i < cells.size(); ++i)
            records[i].push_back(state.EField.at(cells[i]));
    }
    return records;
}
