// The page's module under node, with no page around it: whole runs of the
// first choices as fast as the module allows (after the first, a "Start"
// continues the same simulation, over a field that is nearly still), and the
// time step alone. For a module of any build: one whose runs have a pace is
// asked for none.
// Usage: node bench/web/module_run.mjs <folder of fdtd_core.js and fdtd_core.wasm>
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const webDir = process.argv[2];
if (!webDir) {
    console.error('usage: node module_run.mjs <web build dir>');
    process.exit(2);
}
const create = createRequire(import.meta.url)(resolve(webDir, 'fdtd_core.js'));
const core = await create({ wasmBinary: readFileSync(resolve(webDir, 'fdtd_core.wasm')) });
if (core._fdtd_set_steps_per_second) {
    core.HEAPU8[core._fdtd_text(1)] = '0'.charCodeAt(0);
    core._fdtd_set_steps_per_second(1);
}
// The test hooks' names, or those of a build from before they had their own.
const stepsDone = core._fdtd_test_steps_done ?? core._fdtd_steps_done;
const timeSteps = core._fdtd_test_time_steps ?? core._fdtd_time_steps;
const rates = [];
for (let run = 0; run < 3; ++run) {
    core._fdtd_start(0, 0, 0);
    const steps = stepsDone(), start = performance.now();
    while (core._fdtd_runs_in_progress() > 0)
        core._fdtd_advance(1000);
    rates.push((stepsDone() - steps) / ((performance.now() - start) / 1000));
}
let step = Infinity;
for (let round = 0; round < 5; ++round)
    step = Math.min(step, timeSteps(20000) * 1000 / 20000);
console.log(`whole runs: ${rates.map(rate => rate.toFixed(0)).join(', ')} steps/s (the first from rest); ` +
            `the time step alone ${step.toFixed(2)} us`);
