#pragma once

#include "run_control.h"

#include <functional>
#include <utility>

// For tests, and for the page's test hooks (web/test_hooks.cpp): a look inside
// the runs, and runs set up as a test needs them. The program itself uses none
// of it.
struct RunControlTesting {
    static SimulationState& Simulation(RunControl& runs) { return runs.Simulation; }
    static FieldNarration& Narration(RunControl& runs) { return runs.Narration; }

    // Runs of another length from the next "Start" on.
    static void SetStepsPerRun(RunControl& runs, int steps) { runs.RunSteps = steps; }

    // Changes applied to the state right after the next run is set up, before
    // its first step, as a fault would have left it.
    static void PlantAfterNextSetUp(RunControl& runs, std::function<void(SimulationState&)> fault)
    {
        runs.Planted.push_back(std::move(fault));
    }
};
