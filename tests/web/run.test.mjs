// A whole run in the browser: every step counted, the page responsive
// throughout, frames shown throughout, and the last picture the desktop's
// double path's, pixel for pixel; a run at the design pace; and a run in a
// tab that is hidden and shown again.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { DesignPace, DesignStepsPerSecond, LongestGap, UsualGap, browserName, canvasPixels, hidePage, idle, launch, openPage, pictureDifference,
         referencePicture, taskGaps, watchTasks } from './browser.mjs';
import { bareAnimation, frameFigures, recordPuts, recordedFrames, sampledRun } from './frames.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Frames shown during a run, judged against the same browser's bare canvas
// animation measured just before: loose enough for a machine with both cores
// busy (the goals themselves are the benchmark's), tight enough to catch a
// run whose slices crowd the frames out, as a stream of messages does in
// Firefox (a fifth of the bare rate, 83 ms between frames). WebKit shows
// about half its bare rate, at best (bench/README.md): its bound only catches
// that crowding out.
const LeastShareOfBare = browserName === 'webkit' ? 0.2 : 0.5, LongestFrameGap = 1000;  // ms

const describe = f => `${f.frames} frames, ${f.perSecond.toFixed(1)}/s, gaps median ${f.medianGap.toFixed(1)} ms, ` +
                      `95 % within ${f.gap95.toFixed(1)} ms, longest ${f.longestGap.toFixed(1)} ms`;

test('a whole run: 60001 steps, the page responsive and its frames shown throughout, and the desktop\'s last picture', async () => {
    const bare = await browser.newPage();
    await bare.setViewport({ width: 1028, height: 680 });
    const ceiling = frameFigures(await bare.evaluate(bareAnimation, 3000));
    await bare.close();

    // A slab of er = 16 and 120 mm: echoes inside it keep the picture moving
    // to the run's end. At 10000 steps a second the run lasts six seconds,
    // long enough to count the page's own tasks between its slices; as fast as
    // the machine allows it may be over in one.
    const page = await openPage(browser, { stepsPerSecond: 10000 });
    await page.evaluate(() => ['RadioButton5', 'RadioButton23'].forEach(id => document.getElementById(id).click()));
    await page.evaluate(recordPuts);
    const clicked = await page.evaluate(() => performance.now());
    const started = Date.now();
    await page.click('#Button1');
    await watchTasks(page);
    await idle(page);
    const seconds = (Date.now() - started) / 1000;
    const steps = await page.evaluate(() => fdtdTest.stepsDone());
    const { count, usual, longest } = await taskGaps(page);
    const frames = frameFigures(await page.evaluate(recordedFrames), clicked);
    console.log(`${browserName}: ${steps} steps in ${seconds.toFixed(1)} s, ${(steps / seconds).toFixed(0)} steps/s; ` +
                `gaps between two tasks: ${count}, 95 % within ${usual.toFixed(1)} ms, longest ${longest.toFixed(1)} ms\n` +
                `  shown: ${describe(frames)}\n  bare animation: ${describe(ceiling)}`);
    assert.equal(steps, 60001);
    assert.ok(count > 100, 'the page took its events during the run');
    assert.ok(usual <= UsualGap && longest <= LongestGap, `a click would have waited up to ${longest} ms`);
    assert.ok(frames.perSecond >= LeastShareOfBare * ceiling.perSecond,
              `${frames.perSecond.toFixed(1)} frames/s against ${ceiling.perSecond.toFixed(1)} of a bare animation`);
    assert.ok(frames.longestGap <= LongestFrameGap, `the picture stood still for ${frames.longestGap} ms`);

    const difference = pictureDifference(await canvasPixels(page), referencePicture('4,0,8:60001'));
    assert.deepEqual(difference, { count: 0, first: null });
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
});

// At the design pace (run/run_pace.h) the steps that change the picture come
// 2000 a second, and once the picture is still the rest of the run is hurried
// through. The first slab (er = 1, 1 mm): the pulse is on the grid until about
// step 7478, some 3.7 s, and the 52 500 steps after it change nothing. The
// bounds leave room for a machine with both cores busy: the pace may fall
// behind there, never run ahead, and the still steps take at most half the
// time they would at the pace.
const LeastShareOfPace = 0.7, MostShareOfPace = 1.1;

test('at the design pace the picture changes at 2000 steps a second, and a still picture is hurried through', async () => {
    const page = await openPage(browser, { stepsPerSecond: DesignPace });
    assert.equal(await page.evaluate(() => fdtdTest.stepsPerSecond()), DesignStepsPerSecond);
    // The steps done and the changing ones at each animation frame.
    const { samples } = await page.evaluate(sampledRun);
    const end = samples.at(-1);
    const changing = end.changing;
    // Changing steps 1000 to 6000, well inside the pulse's crossing.
    const from = samples.find(s => s.changing >= 1000), to = samples.find(s => s.changing >= 6000);
    const pace = (to.changing - from.changing) / (to.at - from.at) * 1000;
    // The last frame before the picture's last change: from there every step
    // changed the picture up to that change, and the still steps follow.
    const last = samples.findLast(s => s.changing < changing);
    const lastChange = last.steps + changing - last.changing;
    const stillSeconds = (end.at - last.at) / 1000, stillSteps = end.steps - lastChange;
    console.log(`${browserName}: ${changing} of ${end.steps} steps changed the picture, ${pace.toFixed(0)} of them a second ` +
                `(${(pace / DesignStepsPerSecond).toFixed(3)} of the pace); the last at step ${lastChange}, ` +
                `${((last.at - samples[0].at) / 1000).toFixed(2)} s after "Start"; the ${stillSteps} steps after it ` +
                `within ${stillSeconds.toFixed(2)} s`);
    assert.equal(end.steps, 60001);
    assert.ok(changing > 6000 && stillSteps > 50000, `${changing} changing steps, the last at step ${lastChange}`);
    assert.ok(pace >= LeastShareOfPace * DesignStepsPerSecond && pace <= MostShareOfPace * DesignStepsPerSecond,
              `${pace.toFixed(0)} changing steps a second`);
    assert.ok(stillSeconds <= 0.5 * stillSteps / DesignStepsPerSecond,
              `the still picture took ${stillSeconds.toFixed(2)} s for ${stillSteps} steps`);
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
});

// A run waits while its tab is hidden: not a step more after the slice under
// way, and at the first frame after the tab shows again the picture is the
// one the run stopped at; then it goes on to its last step and the desktop's
// picture. At the design pace, so that the run is still under way once its
// tab is hidden: the pulse is on the grid to the run's last step.
test('a run in a hidden tab waits, and goes on from the same step when shown again', async () => {
    const Steps = 6000;
    const page = await openPage(browser, { query: `test&steps=${Steps}`, stepsPerSecond: DesignPace });
    await page.click('#Button1');
    await page.waitForFunction(() => fdtdTest.stepsDone() >= 500, { polling: 10 });
    const show = await hidePage(browser, page);
    await page.waitForFunction(() => document.visibilityState === 'hidden');
    const hiddenAt = await page.evaluate(() => fdtdTest.stepsDone());
    await new Promise(resolve => setTimeout(resolve, 1000));
    const waited = await page.evaluate(() => fdtdTest.stepsDone());
    assert.ok(hiddenAt < Steps, 'the run was under way when its tab was hidden');
    assert.equal(waited, await page.evaluate(() => new Promise(resolve => setTimeout(() => resolve(fdtdTest.stepsDone()), 1000))),
                 'the run waits while hidden');

    // The version the run stopped at, and the one shown at the first frame
    // after the tab shows again.
    await page.evaluate(() => document.addEventListener('visibilitychange', () => {
        const stoppedAt = fdtdTest.pictureVersion();
        requestAnimationFrame(() => requestAnimationFrame(() => {
            window.shownAgain = { stoppedAt, shown: fdtdTest.shownVersion() };
        }));
    }, { once: true }));
    await show();
    const { stoppedAt, shown } = await page.waitForFunction(() => window.shownAgain, { polling: 50 }).then(() =>
        page.evaluate(() => window.shownAgain));
    assert.ok(shown >= stoppedAt, `the first frames after showing showed version ${shown}, the run was at ${stoppedAt}`);
    await idle(page);
    assert.equal(await page.evaluate(() => fdtdTest.stepsDone()), Steps);
    const difference = pictureDifference(await canvasPixels(page), referencePicture(`0,0,0:${Steps}`));
    assert.deepEqual(difference, { count: 0, first: null });
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
});
