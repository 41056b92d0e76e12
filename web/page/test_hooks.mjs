// For the page's tests (opened with ?test): window.fdtdTest, through which they
// plant a fault into the next run and read what they check. The module's side
// is web/test_hooks.cpp. `steps`, if given, is the length of the runs from the
// next "Start" on.
export function installTestHooks(program, picture, steps) {
    const module = program.module;
    const fields = { EField: 0, HField: 1, SimTime: 2, PulseWidth: 3 };
    if (steps !== null)
        module._fdtd_test_set_steps_per_run(Number(steps));
    window.fdtdTest = {
        slab: () => ({ epsR: module._fdtd_test_slab(0), sigma: module._fdtd_test_slab(1),
                       slabTenths: module._fdtd_test_slab(2), slabEnd: module._fdtd_test_slab(3) }),
        plantFault: (field, cell, value) => module._fdtd_test_plant_fault(fields[field], cell, Number(value)),
        keepState: () => module._fdtd_test_keep_state(),
        restoreState: () => module._fdtd_test_restore_state(),
        stepsDone: () => module._fdtd_test_steps_done(),
        changingSteps: () => module._fdtd_test_changing_steps(),
        stepsPerSecond: () => program.stepsPerSecond(),
        // From the next step on, as a test hurries the rest of a run it
        // needed at a pace.
        setStepsPerSecond: steps => program.setStepsPerSecond(String(steps)),
        runsInProgress: () => program.runsInProgress(),
        pictureVersion: () => program.pictureVersion(),
        shownVersion: () => picture.shownVersion,
        framesShown: () => picture.framesShown,
    };
}
