// A whole run in the browser: every step counted, the page responsive
// throughout, and the last picture the desktop's double path's, pixel for pixel.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { browserName, canvasPixels, idle, launch, openPage, pictureDifference, referencePicture } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// How long the page's tasks take during a run: the gaps between two beats of a
// task posted again and again bound them from above, as a click would wait that
// long; a gap holds a slice of steps, a frame and whatever else the browser did
// between two beats. The page takes slices of 8 ms. A machine with both cores
// busy stretches some of them many times over, so 19 gaps in 20, not every
// one, must stay within 50 ms, and the longest within a generous bound; a run
// taken in slices of a fixed number of steps, or in one piece, fails both.
const UsualGap = 50, LongestGap = 1000;  // ms
function watchTasks() {
    window.gaps = [];
    const beats = new MessageChannel();
    let last = performance.now();
    beats.port1.onmessage = () => {
        const now = performance.now();
        gaps.push(now - last);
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
    const { steps, gaps } = await page.evaluate(() => ({ steps: fdtdTest.stepsDone(), gaps }));
    gaps.sort((a, b) => a - b);
    const usual = gaps[Math.floor(0.95 * (gaps.length - 1))], longest = gaps.at(-1);
    console.log(`${browserName}: ${steps} steps in ${seconds.toFixed(1)} s, ${(steps / seconds).toFixed(0)} steps/s; ` +
                `gaps between two tasks: ${gaps.length}, 95 % within ${usual.toFixed(1)} ms, longest ${longest.toFixed(1)} ms`);
    assert.equal(steps, 60001);
    assert.ok(gaps.length > 100, 'the page took its events during the run');
    assert.ok(usual <= UsualGap && longest <= LongestGap, `a click would have waited up to ${longest} ms`);

    const difference = pictureDifference(await canvasPixels(page), referencePicture('0,0,0:60001'));
    assert.deepEqual(difference, { count: 0, first: null });
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
});
