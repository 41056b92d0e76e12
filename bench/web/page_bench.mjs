// The page's speed and smoothness, in turns with the desktop's, in one run
// (scripts/run-web-benchmark):
// - the three engines side by side, Chromium and Firefox ESR headless, WebKit's
//   MiniBrowser under Xvfb: a whole run's steps per second against the desktop
//   window's run loop on Qt's offscreen platform (bench_run_loop, BM_RunLoop),
//   the frames shown per second and the gaps between them, each engine's bare
//   canvas animation measured just before, whether the last picture is the
//   desktop's double path's, and the cores the machine kept busy (WebKit also
//   without its OpenGL compositing, which here runs on the processor); all of
//   them, as every run below but the design pace's, as fast as the machine
//   allows (steps-per-second=0): the page's capacity;
// - the runs at the design pace of 2000 changing steps a second (run/run_pace.h)
//   in Chromium, Firefox and WebKit: the changing steps per second against the
//   pace, the capacity against it (headroom), and what a viewer sees of it:
//   the pulse's move per display frame in air, how long the reflection at an
//   er = 4 slab is on screen, how quickly a still picture is hurried through,
//   and how long the shortest and the longest runs take;
// - a whole run's steps per second in headless Chromium at the designed size
//   and on a phone, against the same run loop;
// - the WebAssembly time step under node against the native double step, with
//   the floating-point flags as on the desktop and with the checks without
//   flags that the module makes;
// - the time from opening the file to a usable page;
// - the longest task of the page during a run, at the designed size and on a
//   phone, and the main thread's time per frame shown, from Chromium's own trace;
// - a slow phone: the page with Chromium's processor throttled, against the
//   same page unthrottled, in turns: steps and frames shown per second; and
//   the longest task of a traced throttled run.
// A frame shown is an animation frame in which the page put something into a
// canvas (tests/web/frames.mjs). Each figure is the median of the turns; every
// turn is printed.
//
// Usage: node page_bench.mjs <web build dir> <bench_run_loop> <native_step> <native_step without flags>
//                            <web_reference_picture> [turns]
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { DesignStepsPerSecond, canvasPixels } from '../../tests/web/browser.mjs';
import { bareAnimation, frameFigures, recordPuts, recordedFrames, sampledRun } from '../../tests/web/frames.mjs';
import { launchWebKit } from '../../tests/web/webkit.mjs';

const [webDir, runLoopBench, nativeStep, nativeStepWithoutFlags, referencePicture, turnsText = '5'] = process.argv.slice(2);
if (!referencePicture) {
    console.error('usage: node page_bench.mjs <web build dir> <bench_run_loop> <native_step> <native_step without flags> ' +
                  '<web_reference_picture> [turns]');
    process.exit(2);
}
const turns = Number(turnsText);
const pageFile = resolve(webDir, 'fdtd_slab.html');
const StepsPerRun = 60001;
const Designed = { width: 1028, height: 680 };
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The slow phone: Chromium's main thread four times slower, for runs of fewer
// steps than a whole run, so that three turns of it take a minute or two.
const CpuSlowdown = 4, ThrottledSteps = 20000, ThrottledTurns = 3;
// The engines side by side: a laptop's window, and the bare animation's length.
// WebKit twice: as it comes, compositing with OpenGL, which on a machine without
// a GPU is Mesa's llvmpipe on the processor, and with the compositing it does
// without OpenGL (WEBKIT_DISABLE_COMPOSITING_MODE=1).
const SoftwareWebKit = 'webkit, no GL compositing';
const Engines = ['chromium', 'firefox', 'webkit', SoftwareWebKit];
const Laptop = { width: 1280, height: 800 };
const BareMilliseconds = 5000;
// Every run is of a slab of er = 16, 0 S/m and 120 mm (rows 4, 0, 8), whose
// echoes keep the picture moving to the run's end.
const Slab = { radios: ['RadioButton5', 'RadioButton23'], rows: '4,0,8' };

const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};


// Chromium and Firefox headless through puppeteer, WebKit through its WebDriver
// (tests/web/webkit.mjs, whose pages answer as puppeteer's do).
async function launchEngine(name = 'chromium') {
    if (name.startsWith('webkit')) {
        const browser = await launchWebKit({ environment: name === SoftwareWebKit ? { WEBKIT_DISABLE_COMPOSITING_MODE: '1' } : {} });
        return { browser, done: () => browser.close() };
    }
    const profile = mkdtempSync(join(tmpdir(), 'fdtd-bench-'));
    const browser = await puppeteer.launch(name === 'firefox'
        ? { headless: true, browser: 'firefox', executablePath: '/usr/bin/firefox-esr', userDataDir: profile, timeout: 120000,
            extraPrefsFirefox: { 'network.captive-portal-service.enabled': false, 'app.update.enabled': false } }
        : { headless: true, executablePath: '/usr/bin/chromium', userDataDir: profile, timeout: 120000,
            args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                   '--disable-sync', '--no-first-run'] });
    return { browser, done: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// Opens the page in a new tab: milliseconds from the start of the navigation
// to the page's module being ready and its buttons usable. Runs take `steps`,
// as fast as the machine allows, or at the design pace.
async function openPage(page, viewport, steps = StepsPerRun, { designPace = false, radios = Slab.radios } = {}) {
    await page.setViewport(viewport);
    await page.goto(`${pathToFileURL(pageFile).href}?test${steps === StepsPerRun ? '' : `&steps=${steps}`}` +
                    `${designPace ? '' : '&steps-per-second=0'}`);
    await page.waitForSelector('html[data-ready]');
    await page.evaluate(radios => radios.forEach(id => document.getElementById(id).click()), radios);
    return page.evaluate(() => performance.getEntriesByName('fdtd-ready')[0].startTime);
}

// A run from the click on "Start" to its last step: seconds, and the frames
// shown from the click to the run's last picture.
async function timedRun(page, steps) {
    await page.evaluate(recordPuts);
    const { started, seconds } = await page.evaluate(steps => new Promise(done => {
        const started = performance.now();
        document.getElementById('Button1').click();
        const poll = () => fdtdTest.stepsDone() >= steps
            ? done({ started, seconds: (performance.now() - started) / 1000 })
            : setTimeout(poll, 20);
        poll();
    }), steps);
    await page.waitForFunction(() => fdtdTest.runsInProgress() === 0 && fdtdTest.shownVersion() === fdtdTest.pictureVersion(),
                               { polling: 20 });
    return { seconds, frames: frameFigures(await page.evaluate(recordedFrames), started) };
}

// A run of `steps`: steps and frames shown per second. With `slowdown`,
// Chromium's main thread runs that many times slower from the page's being
// ready on.
async function pageRun(browser, viewport, { steps = StepsPerRun, slowdown = 1 } = {}) {
    const page = await browser.newPage();
    const readyMs = await openPage(page, viewport, steps);
    await throttle(page, slowdown);
    const { seconds, frames } = await timedRun(page, steps);
    await page.close();
    return { stepsPerSecond: steps / seconds, framesPerSecond: frames.perSecond, readyMs };
}

async function throttle(page, slowdown) {
    if (slowdown > 1) {
        const session = await page.createCDPSession();
        await session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    }
}

// The page's main thread during a run, from a trace: the longest task, from
// the task of the click on "Start" on, and the time per frame shown of the
// tasks that run the page's animation frame or commit a frame. The trace
// starts before the page opens, as V8 makes much work of the first calls into
// code it has not yet logged when a trace starts with the page already open.
// The trace slows the page down, the more so when throttled: speeds are
// measured without it (pageRun).
async function tracedRun(browser, viewport, { steps = StepsPerRun, slowdown = 1 } = {}) {
    const page = await browser.newPage();
    await page.tracing.start({ categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    await openPage(page, viewport, steps);
    await throttle(page, slowdown);
    const { seconds, frames } = await timedRun(page, steps);
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
    await page.close();
    const events = trace.traceEvents;
    const mains = new Set(events.filter(e => e.name === 'thread_name' && e.args?.name === 'CrRendererMain')
                                .map(e => `${e.pid}/${e.tid}`));
    const onMain = e => e.ph === 'X' && mains.has(`${e.pid}/${e.tid}`);
    const click = events.find(e => onMain(e) && e.name === 'EventDispatch' && e.args?.data?.type === 'click');
    const during = events.filter(e => onMain(e) && e.ts + e.dur >= click.ts);
    // Tasks nest; the outermost ones, in order of their start.
    const tasks = [];
    for (const task of during.filter(e => e.name === 'RunTask').sort((a, b) => a.ts - b.ts || b.dur - a.dur)) {
        const last = tasks.at(-1);
        if (!last || task.ts >= last.ts + last.dur)
            tasks.push(task);
    }
    const taskAt = ts => {
        let low = 0, high = tasks.length - 1;
        while (low < high) {
            const middle = (low + high + 1) >> 1;
            if (tasks[middle].ts <= ts) low = middle; else high = middle - 1;
        }
        return tasks[low];
    };
    const frameTasks = new Set(during.filter(e => e.name === 'FireAnimationFrame' || e.name === 'Commit')
                                     .map(e => taskAt(e.ts)));
    const frameMs = [...frameTasks].reduce((sum, task) => sum + task.dur, 0) / 1000;
    return { stepsPerSecond: steps / seconds, framesPerSecond: frames.perSecond, frameMsPerFrame: frameMs / frames.frames,
             longestMs: Math.max(...tasks.map(e => e.dur)) / 1000, tasks: tasks.length };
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
        best = Math.min(best, core._fdtd_test_time_steps(steps) * 1000 / steps);
    return best;
}

const nativeStepMicroseconds = program => Number(execFileSync(program, ['20000']).toString());

// The processor time of the whole machine, and of the threads of Mesa's
// software OpenGL (llvmpipe-N), in seconds: read before and after a span, the
// cores they kept busy over it.
function processorTime() {
    const [user, nice, system, idle, iowait, ...rest] = readFileSync('/proc/stat', 'utf8').split('\n')[0].split(/\s+/).slice(1).map(Number);
    const busy = user + nice + system + rest.slice(0, 3).reduce((sum, t) => sum + t, 0);
    let llvmpipe = 0;
    for (const pid of readdirSync('/proc').filter(name => /^\d+$/.test(name))) {
        let tasks;
        try {
            tasks = readdirSync(`/proc/${pid}/task`);
        } catch {
            continue;
        }
        for (const task of tasks) {
            try {
                const stat = readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
                if (stat.includes('(llvmpipe-')) {
                    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
                    llvmpipe += Number(fields[11]) + Number(fields[12]);
                }
            } catch {
                // The thread has ended.
            }
        }
    }
    return { at: performance.now(), busy: busy / 100, llvmpipe: llvmpipe / 100 };
}
const coresBetween = (before, after) => {
    const seconds = (after.at - before.at) / 1000;
    return { busy: (after.busy - before.busy) / seconds, llvmpipe: (after.llvmpipe - before.llvmpipe) / seconds };
};

// In one engine, side by side: its bare animation, then a whole run at a
// laptop's size, its frames and its last picture against the desktop's, and
// the cores the machine kept busy during each.
async function engineTurn(browser) {
    const bare = await browser.newPage();
    await bare.setViewport(Laptop);
    let before = processorTime();
    const ceiling = frameFigures(await bare.evaluate(bareAnimation, BareMilliseconds));
    const bareCores = coresBetween(before, processorTime());
    await bare.close();
    const page = await browser.newPage();
    await openPage(page, Laptop);
    before = processorTime();
    const { seconds, frames } = await timedRun(page, StepsPerRun);
    const runCores = coresBetween(before, processorTime());
    const shown = await canvasPixels(page);
    await page.close();
    return { stepsPerSecond: StepsPerRun / seconds, frames, ceiling, bareCores, runCores,
             lastPictureEqual: shown.equals(desktopPicture) };
}
const desktopPicture = execFileSync(referencePicture, [`${Slab.rows}:${StepsPerRun}`], { maxBuffer: 16 << 20 });

// At the design pace, in the engines a viewer uses. A pulse in air moves half a
// cell a step, 0.125 of the picture's pixels. At er = 4 over the 120 mm slab
// the reflected pulse parts from the one going on at about step 1500 and
// leaves the grid at about step 3050. The slabs: the shortest run, the split,
// a conducting slab whose picture stops changing midway, and the longest run,
// whose picture changes to its end (once per engine: half a minute).
const PixelsPerStepInAir = 0.125, DisplayFrameSeconds = 1 / 60;
const SplitStep = 1500, ReflectedGoneStep = 3050;
const PaceEngines = ['chromium', 'firefox', 'webkit'];
const PaceRuns = {
    shortest: { radios: [] },  // er = 1, 0 S/m, 1 mm
    split: { radios: ['RadioButton3', 'RadioButton23'], steps: 4000 },  // er = 4, 0 S/m, 120 mm
    conducting: { radios: ['RadioButton3', 'RadioButton9', 'RadioButton23'] },  // er = 4, 4 S/m, 120 mm
    longest: { radios: ['RadioButton5', 'RadioButton23'] },  // er = 16, 0 S/m, 120 mm
};

// A run at the design pace, the steps done and the changing ones noted at each
// animation frame: its length, the changing steps per second over their
// middle three fifths, the time from the frame that first shows the last
// change to the run's end, and the time between the frames that first show
// two steps.
async function designPaceRun(browser, { radios, steps = StepsPerRun, viewport = Laptop, slowdown = 1 }) {
    const page = await browser.newPage();
    await openPage(page, viewport, steps, { designPace: true, radios });
    await throttle(page, slowdown);
    const { startedAt, samples } = await page.evaluate(sampledRun);
    await page.close();
    const end = samples.at(-1), changing = end.changing;
    const first = pick => samples.find(pick);
    const from = first(s => s.changing >= 0.2 * changing), to = first(s => s.changing >= 0.8 * changing);
    return {
        seconds: (end.at - startedAt) / 1000,
        steps: end.steps,
        changing,
        pace: (to.changing - from.changing) / (to.at - from.at) * 1000,
        stillSeconds: (end.at - first(s => s.changing === changing).at) / 1000,
        secondsBetween: (step, later) => (first(s => s.steps >= later).at - first(s => s.steps >= step).at) / 1000,
    };
}

async function paceTurn(browser, turn) {
    const runs = {};
    for (const [key, run] of Object.entries(PaceRuns)) {
        if (key !== 'longest' || turn === 1)
            runs[key] = await designPaceRun(browser, run);
    }
    return {
        pace: runs.shortest.pace,
        shortestSeconds: runs.shortest.seconds,
        shortestStillSeconds: runs.shortest.stillSeconds,
        reflectedSeconds: runs.split.secondsBetween(SplitStep, ReflectedGoneStep),
        conductingStillSeconds: runs.conducting.stillSeconds,
        conductingSeconds: runs.conducting.seconds,
        longestSeconds: runs.longest?.seconds,
        longestPace: runs.longest?.pace,
        changing: Object.fromEntries(Object.entries(runs).map(([key, run]) => [key, `${run.changing} of ${run.steps}`])),
    };
}

const engines = Object.fromEntries(Engines.map(name => [name, []]));
const paces = Object.fromEntries(PaceEngines.map(name => [name, []]));
const engineDesktop = [];
{
    const opened = [];
    try {
        for (const name of Engines)
            opened.push([name, await launchEngine(name)]);
        for (let turn = 1; turn <= turns; ++turn) {
            const desktop = desktopRun();
            engineDesktop.push(desktop);
            for (const [name, { browser }] of opened) {
                const run = await engineTurn(browser);
                run.desktop = desktop;
                engines[name].push(run);
                const { frames, ceiling } = run;
                console.log(`turn ${turn}, ${name}: ${run.stepsPerSecond.toFixed(0)} steps/s (desktop ${desktop.toFixed(0)}); ` +
                            `${frames.perSecond.toFixed(1)} frames shown/s, gaps median ${frames.medianGap.toFixed(1)} ms, ` +
                            `95th pct ${frames.gap95.toFixed(1)}, longest ${frames.longestGap.toFixed(1)}; bare animation ` +
                            `${ceiling.perSecond.toFixed(1)} frames/s, gaps median ${ceiling.medianGap.toFixed(1)} ms; ` +
                            `busy cores ${run.bareCores.busy.toFixed(2)} bare, ${run.runCores.busy.toFixed(2)} run ` +
                            `(llvmpipe ${run.bareCores.llvmpipe.toFixed(2)}, ${run.runCores.llvmpipe.toFixed(2)}); ` +
                            `last picture ${run.lastPictureEqual ? '= desktop' : 'DIFFERS from the desktop'}`);
            }
            for (const [name, { browser }] of opened.filter(([name]) => PaceEngines.includes(name))) {
                const run = await paceTurn(browser, turn);
                paces[name].push(run);
                console.log(`turn ${turn}, ${name} at the design pace: ${run.pace.toFixed(0)} changing steps/s; ` +
                            `er = 1, 1 mm: ${run.shortestSeconds.toFixed(2)} s, the still picture ` +
                            `${run.shortestStillSeconds.toFixed(2)} s; the reflection at er = 4 on screen ` +
                            `${run.reflectedSeconds.toFixed(2)} s; er = 4, 4 S/m: ${run.conductingSeconds.toFixed(2)} s, ` +
                            `the still picture ${run.conductingStillSeconds.toFixed(2)} s` +
                            (run.longestSeconds === undefined ? '' : `; er = 16, 120 mm: ${run.longestSeconds.toFixed(2)} s ` +
                                                                     `(${run.longestPace.toFixed(0)} changing steps/s)`) +
                            `; changing steps ${JSON.stringify(run.changing)}`);
            }
        }
    } finally {
        for (const [, { done }] of opened)
            await done();
    }
}

const figures = { page: [], phone: [], desktop: [], ready: [], wasm: [], native: [], nativeWithoutFlags: [] };
const slowPhone = { unthrottled: [], throttled: [], paced: [] };
const { browser, done } = await launchEngine();
try {
    for (let turn = 1; turn <= turns; ++turn) {
        const { stepsPerSecond, readyMs } = await pageRun(browser, Designed);
        const phone = (await pageRun(browser, Phone)).stepsPerSecond;
        const desktop = desktopRun();
        const wasm = await wasmStepMicroseconds();
        const native = nativeStepMicroseconds(nativeStep), nativeWithoutFlags = nativeStepMicroseconds(nativeStepWithoutFlags);
        figures.page.push(stepsPerSecond);
        figures.phone.push(phone);
        figures.desktop.push(desktop);
        figures.ready.push(readyMs);
        figures.wasm.push(wasm);
        figures.native.push(native);
        figures.nativeWithoutFlags.push(nativeWithoutFlags);
        console.log(`turn ${turn}: page ${stepsPerSecond.toFixed(0)} steps/s designed, ${phone.toFixed(0)} on a phone; ` +
                    `desktop offscreen ${desktop.toFixed(0)} steps/s; ` +
                    `step ${wasm.toFixed(2)} us WebAssembly (node), ${native.toFixed(2)} us native ` +
                    `(${nativeWithoutFlags.toFixed(2)} us without flags); page usable after ${readyMs.toFixed(0)} ms`);
    }
    var designedTrace = await tracedRun(browser, Designed), phoneTrace = await tracedRun(browser, Phone);
    for (const [name, run] of [['designed', designedTrace], ['phone', phoneTrace]])
        console.log(`traced whole run, ${name}: ${run.stepsPerSecond.toFixed(0)} steps/s, ${run.framesPerSecond.toFixed(1)} frames shown/s, ` +
                    `${run.frameMsPerFrame.toFixed(2)} ms of the main thread per frame, longest task ${run.longestMs.toFixed(1)} ms`);
    for (let turn = 1; turn <= ThrottledTurns; ++turn) {
        const unthrottled = await pageRun(browser, Phone, { steps: ThrottledSteps });
        const throttled = await pageRun(browser, Phone, { steps: ThrottledSteps, slowdown: CpuSlowdown });
        slowPhone.unthrottled.push(unthrottled);
        slowPhone.throttled.push(throttled);
        console.log(`slow phone turn ${turn}, ${ThrottledSteps} steps: ${unthrottled.stepsPerSecond.toFixed(0)} steps/s unthrottled, ` +
                    `${throttled.stepsPerSecond.toFixed(0)} at ${CpuSlowdown}x throttling, ${throttled.framesPerSecond.toFixed(1)} frames shown/s`);
    }
    // The slow phone at the design pace: the first choices' pulse crossing the
    // picture, the changing steps per second against the pace.
    for (let turn = 1; turn <= ThrottledTurns; ++turn) {
        const paced = await designPaceRun(browser, { radios: PaceRuns.shortest.radios, steps: 9000, viewport: Phone,
                                                     slowdown: CpuSlowdown });
        slowPhone.paced.push(paced.pace);
        console.log(`slow phone turn ${turn} at the design pace: ${paced.pace.toFixed(0)} changing steps/s, ` +
                    `a run of 9000 steps in ${paced.seconds.toFixed(2)} s`);
    }
    var throttledTrace = await tracedRun(browser, Phone, { steps: ThrottledSteps, slowdown: CpuSlowdown });
    console.log(`traced run at ${CpuSlowdown}x throttling: ${throttledTrace.stepsPerSecond.toFixed(0)} steps/s, ` +
                `${throttledTrace.framesPerSecond.toFixed(1)} frames shown/s, ` +
                `${throttledTrace.frameMsPerFrame.toFixed(2)} ms of the main thread per frame, longest task ${throttledTrace.longestMs.toFixed(1)} ms`);
} finally {
    await done();
}

const verdict = (name, value, goal, met) => console.log(`${name} = ${value} (${goal}: ${met ? 'met' : 'not met'})`);
console.log(`== The engines side by side, medians of ${turns} turns: a whole run at ${Laptop.width} x ${Laptop.height}, ` +
            `er = 16, 0 S/m, 120 mm; the desktop ${median(engineDesktop).toFixed(0)} steps/s offscreen`);
console.log('engine | steps/s | frames shown/s | bare animation frames/s | gap median / 95th pct / longest, ms | ' +
            'bare gap median, ms | busy cores bare / run | of them llvmpipe bare / run | last picture');
for (const name of Engines) {
    const runs = engines[name];
    const of = pick => median(runs.map(pick));
    console.log(`${name} | ${of(r => r.stepsPerSecond).toFixed(0)} | ${of(r => r.frames.perSecond).toFixed(1)} | ` +
                `${of(r => r.ceiling.perSecond).toFixed(1)} | ${of(r => r.frames.medianGap).toFixed(1)} / ` +
                `${of(r => r.frames.gap95).toFixed(1)} / ${Math.max(...runs.map(r => r.frames.longestGap)).toFixed(1)} | ` +
                `${of(r => r.ceiling.medianGap).toFixed(1)} | ` +
                `${of(r => r.bareCores.busy).toFixed(2)} / ${of(r => r.runCores.busy).toFixed(2)} | ` +
                `${of(r => r.bareCores.llvmpipe).toFixed(2)} / ${of(r => r.runCores.llvmpipe).toFixed(2)} | ` +
                `${runs.every(r => r.lastPictureEqual) ? '= desktop' : 'differs'}`);
}
for (const name of Engines) {
    const runs = engines[name];
    const of = pick => median(runs.map(pick));
    const shareOfBare = of(r => r.frames.perSecond / r.ceiling.perSecond);
    verdict(`${name}: ratio frames shown / bare animation`, shareOfBare.toFixed(3), 'goal >= 0.85', shareOfBare >= 0.85);
    const gapRatio = of(r => r.frames.gap95 / r.ceiling.medianGap);
    verdict(`${name}: ratio 95th pct gap / bare animation's median gap`, gapRatio.toFixed(2), 'goal <= 2', gapRatio <= 2);
    const longest = Math.max(...runs.map(r => r.frames.longestGap));
    verdict(`${name}: longest gap between frames shown, of ${turns} runs`, `${longest.toFixed(1)} ms`, 'goal <= 100 ms', longest <= 100);
    const pace = of(r => r.stepsPerSecond / r.desktop);
    verdict(`${name}: ratio steps per second / desktop offscreen`, pace.toFixed(3), 'goal >= 0.8', pace >= 0.8);
    verdict(`${name}: last picture = the desktop's double path`, runs.every(r => r.lastPictureEqual) ? 'yes' : 'no',
            'goal: yes in every run', runs.every(r => r.lastPictureEqual));
}
console.log(`== At the design pace of ${DesignStepsPerSecond} changing steps a second, medians of ${turns} turns ` +
            `(er = 16, 120 mm: one run); the capacity is the whole run's steps per second above`);
console.log('engine | changing steps/s (/ pace) | capacity steps/s (/ pace: headroom) | pulse in air, px per 1/60 s | ' +
            'reflection at er = 4 on screen, s | still picture after the last change, er = 1, 1 mm / er = 4, 4 S/m, 120 mm, s | ' +
            'run length, er = 1, 1 mm / er = 16, 120 mm, s');
for (const name of PaceEngines) {
    const runs = paces[name];
    const of = pick => median(runs.map(pick));
    const pace = of(r => r.pace), capacity = median(engines[name].map(r => r.stepsPerSecond));
    console.log(`${name} | ${pace.toFixed(0)} (${(pace / DesignStepsPerSecond).toFixed(3)}) | ${capacity.toFixed(0)} ` +
                `(${(capacity / DesignStepsPerSecond).toFixed(1)}) | ` +
                `${(PixelsPerStepInAir * pace * DisplayFrameSeconds).toFixed(2)} | ${of(r => r.reflectedSeconds).toFixed(2)} | ` +
                `${of(r => r.shortestStillSeconds).toFixed(2)} / ${of(r => r.conductingStillSeconds).toFixed(2)} | ` +
                `${of(r => r.shortestSeconds).toFixed(2)} / ${runs[0].longestSeconds.toFixed(2)}`);
}
for (const name of PaceEngines) {
    const pace = median(paces[name].map(r => r.pace)) / DesignStepsPerSecond;
    console.log(`${name}: ratio changing steps per second at the design pace / ${DesignStepsPerSecond} = ${pace.toFixed(3)} (reported)`);
    const headroom = median(engines[name].map(r => r.stepsPerSecond)) / DesignStepsPerSecond;
    console.log(`${name}: ratio capacity / design pace (headroom) = ${headroom.toFixed(1)} (reported)`);
}
{
    const pace = median(slowPhone.paced) / DesignStepsPerSecond;
    verdict(`slow phone (chromium, ${CpuSlowdown}x throttled): ratio changing steps per second at the design pace / ` +
            `${DesignStepsPerSecond}`, pace.toFixed(3), 'goal 0.95 to 1.05', pace >= 0.95 && pace <= 1.05);
}
const page = median(figures.page), phone = median(figures.phone), desktop = median(figures.desktop);
console.log(`== Medians of ${turns} turns`);
console.log(`page ${page.toFixed(0)} steps/s in Chromium at the designed size, ${phone.toFixed(0)} on a phone; ` +
            `desktop ${desktop.toFixed(0)} steps/s offscreen`);
verdict('ratio page / desktop offscreen steps per second', (page / desktop).toFixed(3), 'goal >= 0.8', page / desktop >= 0.8);
verdict('ratio page on a phone / desktop offscreen steps per second', (phone / desktop).toFixed(3), 'goal >= 0.8', phone / desktop >= 0.8);
const wasm = median(figures.wasm), native = median(figures.native);
console.log(`ratio WebAssembly step (node) / native double step = ${(wasm / native).toFixed(3)} (${wasm.toFixed(2)} us / ${native.toFixed(2)} us)`);
const nativeWithoutFlags = median(figures.nativeWithoutFlags);
console.log(`ratio WebAssembly step (node) / native double step without flags = ${(wasm / nativeWithoutFlags).toFixed(3)} ` +
            `(${wasm.toFixed(2)} us / ${nativeWithoutFlags.toFixed(2)} us)`);
console.log(`time from opening the file to a usable page = ${median(figures.ready).toFixed(0)} ms`);
console.log(`main thread per frame shown during a whole run (Chromium trace) = ${designedTrace.frameMsPerFrame.toFixed(2)} ms designed, ` +
            `${phoneTrace.frameMsPerFrame.toFixed(2)} ms on a phone`);
for (const [name, run] of [['', designedTrace], [' on a phone', phoneTrace]])
    verdict(`longest task during a run${name} (Chromium trace)`, `${run.longestMs.toFixed(1)} ms of ${run.tasks} tasks`,
            'goal <= 50 ms', run.longestMs <= 50);
const unthrottled = median(slowPhone.unthrottled.map(run => run.stepsPerSecond));
const throttled = median(slowPhone.throttled.map(run => run.stepsPerSecond));
console.log(`== A slow phone: ${ThrottledSteps} steps at ${CpuSlowdown}x CPU throttling against none, medians of ${ThrottledTurns} turns`);
verdict(`ratio page throttled / unthrottled steps per second`,
        `${(throttled / unthrottled).toFixed(3)} (${throttled.toFixed(0)} against ${unthrottled.toFixed(0)})`,
        'goal >= 0.17', throttled / unthrottled >= 0.17);
const throttledFrames = median(slowPhone.throttled.map(run => run.framesPerSecond));
verdict('frames shown per second, throttled', throttledFrames.toFixed(1), 'goal >= 30', throttledFrames >= 30);
verdict('longest task, throttled (Chromium trace)', `${throttledTrace.longestMs.toFixed(1)} ms of ${throttledTrace.tasks} tasks`,
        'goal <= 50 ms', throttledTrace.longestMs <= 50);
const size = statSync(pageFile).size;
verdict('file size', `${(size / 1024).toFixed(1)} KB`, 'goal <= 200 KB', size <= 200 * 1024);
