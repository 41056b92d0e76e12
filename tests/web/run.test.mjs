// A whole run in the browser: every step counted, the page responsive
// throughout, and the last picture the desktop's double path's, pixel for pixel.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { browserName, canvasPixels, idle, launch, openPage, pictureDifference, referencePicture } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// How long the page's tasks take during a run. Chromium reports those over
// 50 ms itself (long tasks); in both browsers the longest gap between two beats
// of a task posted again and again bounds them from above, as a click would
// wait that long: it holds a slice of steps, a frame and whatever else the
// browser did between two beats.
//
// The page takes 8 ms slices. The bound is a generous one, as a machine with
// both cores busy stretches a task of that length several times over; a run
// that is not sliced by time holds the page for seconds.
const LongestBound = 250;  // ms
function watchTasks() {
    window.longestTask = 0;
    window.longTasks = [];
    if (PerformanceObserver.supportedEntryTypes.includes('longtask'))
        new PerformanceObserver(list => longTasks.push(...list.getEntries().map(e => e.duration)))
            .observe({ type: 'longtask' });
    const beats = new MessageChannel();
    let last = performance.now();
    beats.port1.onmessage = () => {
        const now = performance.now();
        longestTask = Math.max(longestTask, now - last);
        last = now;
        if (fdtdTest.runsInProgress() > 0)
            beats.port2.postMessage(null);
    };
    beats.port2.postMessage(null);
}

test('a whole run: 60001 steps, the page responsive throughout, and the desktop\'s last picture', async () => {
    const page = await openPage(browser);
    const started = Date.now();
    await page.click('#Button1');
    await page.evaluate(watchTasks);
    await idle(page);
    const seconds = (Date.now() - started) / 1000;
    const { steps, longestTask, longTasks } = await page.evaluate(
        () => ({ steps: fdtdTest.stepsDone(), longestTask, longTasks }));
    console.log(`${browserName}: ${steps} steps in ${seconds.toFixed(1)} s, ${(steps / seconds).toFixed(0)} steps/s; ` +
                `longest gap between two tasks ${longestTask.toFixed(1)} ms, ${longTasks.length} long tasks`);
    assert.equal(steps, 60001);
    assert.ok(Math.max(longestTask, ...longTasks) <= LongestBound,
              `a click would have waited ${longestTask} ms; long tasks: ${longTasks}`);

    const difference = pictureDifference(await canvasPixels(page), referencePicture('0,0,0:60001'));
    assert.deepEqual(difference, { count: 0, first: null });
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
});
