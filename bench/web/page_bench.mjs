// The page's speed, in turns with the desktop's, in one run (scripts/run-web-benchmark):
// - a whole run's steps per second in headless Chromium against the desktop
//   window's run loop on Qt's offscreen platform (bench_run_loop, BM_RunLoop);
// - the WebAssembly time step under node against the native double step, with
//   the floating-point flags as on the desktop and with the checks without
//   flags that the module makes;
// - the time from opening the file to a usable page;
// - the longest task of the page during a run, from Chromium's own trace.
// Each figure is the median of the turns; every turn is printed.
//
// Usage: node page_bench.mjs <web build dir> <bench_run_loop> <native_step> <native_step without flags> [turns]
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [webDir, runLoopBench, nativeStep, nativeStepWithoutFlags, turnsText = '5'] = process.argv.slice(2);
if (!nativeStepWithoutFlags) {
    console.error('usage: node page_bench.mjs <web build dir> <bench_run_loop> <native_step> <native_step without flags> [turns]');
    process.exit(2);
}
const turns = Number(turnsText);
const pageFile = resolve(webDir, 'fdtd_slab.html');
const StepsPerRun = 60001;

const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function launchChromium() {
    const profile = mkdtempSync(join(tmpdir(), 'fdtd-bench-'));
    const browser = await puppeteer.launch({
        headless: true, executablePath: '/usr/bin/chromium', userDataDir: profile,
        args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--no-first-run'],
    });
    return { browser, done: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// Opens the page in a new tab: milliseconds from the start of the navigation
// to the page's module being ready and its buttons usable.
async function openPage(browser) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1028, height: 680 });
    await page.goto(`${pathToFileURL(pageFile).href}?test`);
    await page.waitForSelector('html[data-ready]');
    const readyMs = await page.evaluate(() => performance.getEntriesByName('fdtd-ready')[0].startTime);
    return { page, readyMs };
}

// A whole run from the click on "Start" to its last step: steps per second.
async function pageRun(browser) {
    const { page, readyMs } = await openPage(browser);
    const seconds = await page.evaluate(steps => new Promise(done => {
        const started = performance.now();
        document.getElementById('Button1').click();
        const poll = () => fdtdTest.stepsDone() >= steps ? done((performance.now() - started) / 1000) : setTimeout(poll, 20);
        poll();
    }), StepsPerRun);
    await page.close();
    return { stepsPerSecond: StepsPerRun / seconds, readyMs };
}

// The longest task on the page's main thread during a run, from a trace: the
// task of the click on "Start" and every later one. The trace starts before
// the page opens, as V8 makes much work of the first calls into code it has
// not yet logged when a trace starts with the page already open.
async function longestTask(browser) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1028, height: 680 });
    await page.tracing.start({ categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    await page.goto(`${pathToFileURL(pageFile).href}?test`);
    await page.waitForSelector('html[data-ready]');
    await page.click('#Button1');
    await page.waitForFunction(steps => fdtdTest.stepsDone() >= steps, { polling: 100, timeout: 600000 }, StepsPerRun);
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
    await page.close();
    const events = trace.traceEvents;
    const mains = new Set(events.filter(e => e.name === 'thread_name' && e.args?.name === 'CrRendererMain')
                                .map(e => `${e.pid}/${e.tid}`));
    const onMain = e => e.ph === 'X' && mains.has(`${e.pid}/${e.tid}`);
    const click = events.find(e => onMain(e) && e.name === 'EventDispatch' && e.args?.data?.type === 'click');
    const tasks = events.filter(e => onMain(e) && e.name === 'RunTask' && e.ts + e.dur >= click.ts);
    return { longestMs: Math.max(...tasks.map(e => e.dur)) / 1000, tasks: tasks.length };
}

function desktopRun() {
    const out = join(tmpdir(), `fdtd-run-loop-${process.pid}.json`);
    execFileSync(runLoopBench, ['--benchmark_filter=^BM_RunLoop/', '--benchmark_repetitions=1',
                                `--benchmark_out=${out}`, '--benchmark_out_format=json'],
                 { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: 'ignore' });
    const result = JSON.parse(readFileSync(out, 'utf8'));
    rmSync(out);
    return result.benchmarks.find(b => b.run_type === 'iteration').steps_per_second;
}

async function wasmStepMicroseconds() {
    const create = createRequire(import.meta.url)(resolve(webDir, 'fdtd_core.js'));
    const core = await create({ wasmBinary: readFileSync(resolve(webDir, 'fdtd_core.wasm')) });
    const steps = 20000;
    let best = Infinity;
    for (let round = 0; round < 5; ++round)
        best = Math.min(best, core._fdtd_time_steps(steps) * 1000 / steps);
    return best;
}

const nativeStepMicroseconds = program => Number(execFileSync(program, ['20000']).toString());

const figures = { page: [], desktop: [], ready: [], wasm: [], native: [], nativeWithoutFlags: [] };
const { browser, done } = await launchChromium();
try {
    for (let turn = 1; turn <= turns; ++turn) {
        const { stepsPerSecond, readyMs } = await pageRun(browser);
        const desktop = desktopRun();
        const wasm = await wasmStepMicroseconds();
        const native = nativeStepMicroseconds(nativeStep), nativeWithoutFlags = nativeStepMicroseconds(nativeStepWithoutFlags);
        figures.page.push(stepsPerSecond);
        figures.desktop.push(desktop);
        figures.ready.push(readyMs);
        figures.wasm.push(wasm);
        figures.native.push(native);
        figures.nativeWithoutFlags.push(nativeWithoutFlags);
        console.log(`turn ${turn}: page ${stepsPerSecond.toFixed(0)} steps/s, desktop offscreen ${desktop.toFixed(0)} steps/s; ` +
                    `step ${wasm.toFixed(2)} us WebAssembly (node), ${native.toFixed(2)} us native ` +
                    `(${nativeWithoutFlags.toFixed(2)} us without flags); page usable after ${readyMs.toFixed(0)} ms`);
    }
    var { longestMs, tasks } = await longestTask(browser);
} finally {
    await done();
}

const verdict = (name, value, goal, met) => console.log(`${name} = ${value} (${goal}: ${met ? 'met' : 'not met'})`);
const page = median(figures.page), desktop = median(figures.desktop);
console.log(`== Medians of ${turns} turns`);
console.log(`page ${page.toFixed(0)} steps/s in Chromium, desktop ${desktop.toFixed(0)} steps/s offscreen`);
verdict('ratio page / desktop offscreen steps per second', (page / desktop).toFixed(3), 'goal >= 0.8', page / desktop >= 0.8);
const wasm = median(figures.wasm), native = median(figures.native);
console.log(`ratio WebAssembly step (node) / native double step = ${(wasm / native).toFixed(3)} (${wasm.toFixed(2)} us / ${native.toFixed(2)} us)`);
const nativeWithoutFlags = median(figures.nativeWithoutFlags);
console.log(`ratio WebAssembly step (node) / native double step without flags = ${(wasm / nativeWithoutFlags).toFixed(3)} ` +
            `(${wasm.toFixed(2)} us / ${nativeWithoutFlags.toFixed(2)} us)`);
console.log(`time from opening the file to a usable page = ${median(figures.ready).toFixed(0)} ms`);
verdict('longest task during a run (Chromium trace)', `${longestMs.toFixed(1)} ms of ${tasks} tasks`, 'goal <= 50 ms', longestMs <= 50);
const size = statSync(pageFile).size;
verdict('file size', `${(size / 1024).toFixed(1)} KB`, 'goal <= 200 KB', size <= 200 * 1024);
