// A whole run in the browser: every step counted, the page responsive
// throughout, and the last picture the desktop's double path's, pixel for pixel.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { LongestGap, UsualGap, browserName, canvasPixels, idle, launch, openPage, pictureDifference, referencePicture, taskGaps,
         watchTasks } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('a whole run: 60001 steps, the page responsive throughout, and the desktop\'s last picture', async () => {
    const page = await openPage(browser);
    const started = Date.now();
    await page.click('#Button1');
    await watchTasks(page);
    await idle(page);
    const seconds = (Date.now() - started) / 1000;
    const steps = await page.evaluate(() => fdtdTest.stepsDone());
    const { count, usual, longest } = await taskGaps(page);
    console.log(`${browserName}: ${steps} steps in ${seconds.toFixed(1)} s, ${(steps / seconds).toFixed(0)} steps/s; ` +
                `gaps between two tasks: ${count}, 95 % within ${usual.toFixed(1)} ms, longest ${longest.toFixed(1)} ms`);
    assert.equal(steps, 60001);
    assert.ok(count > 100, 'the page took its events during the run');
    assert.ok(usual <= UsualGap && longest <= LongestGap, `a click would have waited up to ${longest} ms`);

    const difference = pictureDifference(await canvasPixels(page), referencePicture('0,0,0:60001'));
    assert.deepEqual(difference, { count: 0, first: null });
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
});
