// Prints how each of a table of faults, and of a few hundred faults planted at
// random, ends: the message, the step it ended at and a digest of the state it
// left. Built twice, once with the processor's floating-point flags and once
// with the program noting the faults itself (FDTD_NO_FP_FLAGS); the two
// listings must be the same, line for line.
#include "digest.h"
#include "simulation.h"

#include <cfloat>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::uint64_t StateDigest(const SimulationState& s)
{
    Digest digest;
    digest.Add(std::span<const double>(s.EField));
    digest.Add(std::span<const double>(s.HField));
    for (double value : {s.SimTime, s.LeftStore1, s.LeftStore2, s.RightStore1, s.RightStore2, s.EpsR,
                         static_cast<double>(s.Sigma), s.PulseWidth, s.CoefCa, s.CoefCb, s.CoefE, s.CoefH})
        digest.Add(value);
    digest.Add(static_cast<std::uint32_t>(s.SlabTenths));
    digest.Add(static_cast<std::uint32_t>(s.SlabEnd));
    return digest.Value;
}

struct Outcome {
    std::string Message = "no error";
    int Steps = 0;
};

// Runs `steps` steps, as a run does: until the first error.
Outcome Run(SimulationState& state, int steps, const std::function<void(SimulationState&, int)>& beforeStep = {})
{
    Outcome outcome;
    try {
        for (; outcome.Steps < steps; ++outcome.Steps) {
            if (beforeStep)
                beforeStep(state, outcome.Steps);
            FDTD_OneIteration(state);
        }
    } catch (const RunError& error) {
        outcome.Message = error.what();
    }
    return outcome;
}

Outcome Prepare(SimulationState& state, const PermittivityChoice& permittivity, const ConductivityChoice& conductivity)
{
    Outcome outcome;
    try {
        PrepareRun(state, permittivity, conductivity, ThicknessChoices[4]);
    } catch (const RunError& error) {
        outcome.Message = error.what();
    }
    return outcome;
}

void Print(const std::string& name, const Outcome& outcome, const SimulationState& state)
{
    std::printf("%s: %s at step %d, state %016llx\n", name.c_str(), outcome.Message.c_str(), outcome.Steps,
                static_cast<unsigned long long>(StateDigest(state)));
}

// A pulse in flight through a lossy slab: every region of the grid is busy.
SimulationState PulseInFlight()
{
    SimulationState state;
    PrepareRun(state, PermittivityChoices[2], ConductivityChoices[3], ThicknessChoices[5]);
    Run(state, 600);
    return state;
}

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// The values a fault puts somewhere: infinities, NaNs, huge values, zeros, subnormals.
constexpr double Plantable[] = {Infinity, -Infinity, Nan, -Nan, DBL_MAX, -DBL_MAX, 1e307, -1e300, 1e154,
                                0.0, -0.0, 4.9e-324, -1e-310, DBL_MIN, 1e-300};

// The double fields of the state a fault can hit.
double& Field(SimulationState& s, int which, int cell)
{
    switch (which) {
    case 0: return s.EField[cell];
    case 1: return s.HField[cell];
    case 2: return s.SimTime;
    case 3: return s.PulseWidth;
    case 4: return s.CoefE;
    case 5: return s.CoefH;
    case 6: return s.CoefCa;
    case 7: return s.CoefCb;
    case 8: return s.LeftStore1;
    default: return s.RightStore2;
    }
}
constexpr int Fields = 10;

}  // namespace

int main()
{
    const SimulationState start = PulseInFlight();

    // The faults of the program's fault table.
    const std::pair<const char*, std::function<void(SimulationState&)>> table[] = {
        {"slab past the grid", [](SimulationState& s) { s.SlabEnd = LastCell + 1; }},
        {"field beyond the pixel range", [](SimulationState& s) { s.EField[2000] = -0x1p63 * 300; }},
        {"infinite coefficient", [](SimulationState& s) { s.CoefE = Infinity; }},
        {"pulse of zero width", [](SimulationState& s) { s.PulseWidth = 0; s.SimTime = -1e-12; }},
        {"pulse of zero width at time zero", [](SimulationState& s) { s.PulseWidth = 0; s.SimTime = 0; }},
        {"huge magnetic field", [](SimulationState& s) { s.HField[500] = 1e307; }},
        {"infinite minus infinite", [](SimulationState& s) { s.HField[1000] = s.HField[999] = Infinity; }},
        {"NaN time", [](SimulationState& s) { s.SimTime = Nan; }},
        {"NaN width", [](SimulationState& s) { s.PulseWidth = Nan; }},
        {"time near the largest double", [](SimulationState& s) { s.SimTime = -DBL_MAX; s.PulseWidth = 1e-300; }},
        {"huge width", [](SimulationState& s) { s.PulseWidth = DBL_MAX; }},
        {"NaN next to infinity", [](SimulationState& s) { s.EField[900] = Nan; s.HField[900] = Infinity; }},
        {"no loss coefficient", [](SimulationState& s) { s.CoefCa = 0; s.EField[1000] = Infinity; }},
    };
    for (const auto& [name, fault] : table) {
        SimulationState state = start;
        fault(state);
        const Outcome outcome = Run(state, 3);
        Print(name, outcome, state);
    }

    // Run set-ups from choices no window offers.
    const double epsilons[] = {0, -0.0, -1, Nan, Infinity, DBL_MAX, 4.9e-324, 1e-300};
    const Extended sigmas[] = {0, 1, -1, Extended(Nan), Extended(Infinity), Extended(DBL_MAX), Extended(-1e308)};
    for (double epsilon : epsilons) {
        for (Extended sigma : sigmas) {
            SimulationState state = start;
            const Outcome outcome = Prepare(state, PermittivityChoice{"", epsilon}, ConductivityChoice{"", sigma});
            Print("set-up er " + std::to_string(epsilon) + " sigma " + std::to_string(static_cast<double>(sigma)),
                  outcome, state);
        }
    }

    // Faults at random cells and steps.
    std::mt19937_64 random(0x5eed);
    for (int planted = 0; planted < 300; ++planted) {
        SimulationState state = start;
        const int which = static_cast<int>(random() % Fields);
        const int cell = static_cast<int>(random() % (LastCell + 1));
        const double value = Plantable[random() % std::size(Plantable)];
        const int step = static_cast<int>(random() % 8), steps = step + 1 + static_cast<int>(random() % 8);
        const Outcome outcome = Run(state, steps, [&](SimulationState& s, int at) {
            if (at == step)
                Field(s, which, cell) = value;
        });
        Print("planted " + std::to_string(planted), outcome, state);
    }
    return 0;
}
