// The tests' and the benchmark's hooks into the module, named fdtd_test_*: a
// fault planted into the next run, the simulation kept and put back, shorter
// runs, and what the tests read (the slab, the steps), and the time step alone
// for the benchmark. The page calls none of them; its tests open the shipped
// page itself (with ?test, page/test_hooks.mjs), so the hooks ship in it.

#include "module_program.h"
#include "run_control_testing.h"
#include "step_timing.h"

#include <emscripten/emscripten.h>

namespace {

SimulationState KeptState;

}  // namespace

extern "C" {

// After the next "Start" sets its run up, field `what` (0 EField, 1 HField, 2
// SimTime, 3 PulseWidth) at `cell` takes `value`.
EMSCRIPTEN_KEEPALIVE void fdtd_test_plant_fault(int what, int cell, double value)
{
    RunControlTesting::PlantAfterNextSetUp(Program(), [what, cell, value](SimulationState& state) {
        switch (what) {
        case 0: state.EField.at(cell) = value; break;
        case 1: state.HField.at(cell) = value; break;
        case 2: state.SimTime = value; break;
        case 3: state.PulseWidth = value; break;
        }
    });
}

// The simulation kept aside, and put back, as a test puts a planted fault
// right again.
EMSCRIPTEN_KEEPALIVE void fdtd_test_keep_state()
{
    KeptState = RunControlTesting::Simulation(Program());
}

EMSCRIPTEN_KEEPALIVE void fdtd_test_restore_state()
{
    RunControlTesting::Simulation(Program()) = KeptState;
}

// Runs of `steps` steps from the next "Start" on.
EMSCRIPTEN_KEEPALIVE void fdtd_test_set_steps_per_run(int steps)
{
    RunControlTesting::SetStepsPerRun(Program(), steps);
}

// The slab the last "Start" set up: 0 EpsR, 1 Sigma, 2 SlabTenths, 3 SlabEnd.
EMSCRIPTEN_KEEPALIVE double fdtd_test_slab(int what)
{
    const SimulationState& state = RunControlTesting::Simulation(Program());
    switch (what) {
    case 0: return state.EpsR;
    case 1: return static_cast<double>(state.Sigma);
    case 2: return state.SlabTenths;
    default: return state.SlabEnd;
    }
}

EMSCRIPTEN_KEEPALIVE double fdtd_test_steps_done()
{
    return static_cast<double>(Program().StepsDone());
}

// The steps whose frame changed the picture, which the pace holds back.
EMSCRIPTEN_KEEPALIVE double fdtd_test_changing_steps()
{
    return static_cast<double>(Program().ChangingSteps());
}

// `steps` time steps alone, in milliseconds.
EMSCRIPTEN_KEEPALIVE double fdtd_test_time_steps(int steps)
{
    return TimeSteps(steps, emscripten_get_now);
}

}  // extern "C"
