// The run control: a "Start" during a run, the errors a run can end with, and
// "Konec". Runs are short here (?steps=N); the whole run has a suite of its own.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { DesignPace, canvasPixels, idle, launch, openPage, pictureDifference, referencePicture } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const stepsDone = page => page.evaluate(() => fdtdTest.stepsDone());
const pause = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));

// The runs that a test acts in go at the design pace until it acts: the first
// slab's pulse is on the grid until about step 7478, some 3.7 s, whatever the
// machine's speed; then as fast as the machine allows.
test('"Start" during a run runs the new slab in full, then the rest of the first run with it', async () => {
    const runSteps = 20000;
    const page = await openPage(browser, { query: `test&steps=${runSteps}`, stepsPerSecond: DesignPace });
    await page.click('#Button1');
    await page.waitForFunction(() => fdtdTest.stepsDone() >= 500);
    // Between two steps: er = 4, 120 mm, and "Start".
    const outerSteps = await page.evaluate(() => {
        const steps = fdtdTest.stepsDone();
        document.getElementById('RadioButton3').click();
        document.getElementById('RadioButton23').click();
        document.getElementById('Button1').click();
        fdtdTest.setStepsPerSecond(0);
        return steps;
    });
    assert.ok(outerSteps < runSteps);
    assert.equal(await page.evaluate(() => fdtdTest.runsInProgress()), 2);
    await idle(page);

    assert.equal(await stepsDone(page), 2 * runSteps);
    assert.deepEqual(await page.evaluate(() => fdtdTest.slab()), { epsR: 4, sigma: 0, slabTenths: 1200, slabEnd: 3200 });
    const expected = referencePicture(`0,0,0:${outerSteps}`, `2,0,8:${2 * runSteps - outerSteps}`);
    assert.deepEqual(pictureDifference(await canvasPixels(page), expected), { count: 0, first: null });
    await page.close();
});

// Faults planted right after the run is set up; cell 2000 is plotted, 2001 is
// not. Values go to the page as text, which keeps infinities as they are.
// stepsDone counts the time steps completed: a failing step is not, the step of
// a failing frame is.
const faults = [
    { message: 'Range check error', plant: [['EField', 2000, '1e15']], stepsDone: 1 },
    { message: 'Integer overflow', plant: [['EField', 2000, String(-(2 ** 63) * 300)]], stepsDone: 1 },
    { message: 'Invalid floating point operation', plant: [['EField', 2001, 'Infinity']], stepsDone: 1 },
    { message: 'Floating point division by zero', plant: [['PulseWidth', 0, '0'], ['SimTime', 0, '-1e-12']], stepsDone: 0 },
    { message: 'Floating point overflow', plant: [['HField', 2000, '1e308']], stepsDone: 0 },
];

for (const { message, plant, stepsDone: failedAfter } of faults) {
    test(`an error ends its run with its message in a modal box: ${message}`, async () => {
        const page = await openPage(browser, { query: 'test&steps=50' });
        await page.evaluate(plant => plant.forEach(fault => fdtdTest.plantFault(...fault)), plant);
        await page.click('#Button1');
        await page.waitForSelector('#ErrorDialog[open]');
        assert.equal(await page.$eval('#ErrorMessage', p => p.textContent), message);
        assert.equal(await page.$eval('#ErrorDialog', dialog => dialog.matches(':modal')), true);
        // The run ended at the failing step, and nothing runs while the box is open.
        assert.equal(await stepsDone(page), failedAfter);
        await pause(300);
        assert.equal(await stepsDone(page), failedAfter);
        assert.equal(await page.evaluate(() => fdtdTest.runsInProgress()), 0);

        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.getElementById('ErrorDialog').open);
        // Usable again: a choice and a new run set up with it.
        await page.click('#RadioButton2', { offset: { x: 6, y: 8 } });
        await page.click('#Button1');
        assert.equal((await page.evaluate(() => fdtdTest.slab())).epsR, 2);
        await page.close();
    });
}

test('an error in a run started during another ends only its own run', async () => {
    const runSteps = 20000;
    const page = await openPage(browser, { query: `test&steps=${runSteps}`, stepsPerSecond: DesignPace });
    await page.click('#Button1');
    await page.waitForFunction(() => fdtdTest.stepsDone() >= 100);
    // The simulation is kept aside and put back while the box is open, as the
    // fault would otherwise end the first run too.
    const outerRunning = await page.evaluate(steps => {
        const running = fdtdTest.runsInProgress() === 1 && fdtdTest.stepsDone() < steps;
        fdtdTest.setStepsPerSecond(0);
        fdtdTest.keepState();
        fdtdTest.plantFault('EField', 2000, '1e15');
        document.getElementById('Button1').click();
        return running;
    }, runSteps);
    assert.ok(outerRunning);
    await page.waitForSelector('#ErrorDialog[open]');
    assert.equal(await page.$eval('#ErrorMessage', p => p.textContent), 'Range check error');
    assert.equal(await page.evaluate(() => fdtdTest.runsInProgress()), 1);
    await page.evaluate(() => fdtdTest.restoreState());
    await page.click('#ErrorOk');
    await idle(page);

    // The first run's steps and its one failed inner step; its last picture.
    assert.equal(await stepsDone(page), runSteps + 1);
    const difference = pictureDifference(await canvasPixels(page), referencePicture(`0,0,0:${runSteps}`));
    assert.deepEqual(difference, { count: 0, first: null });
    await page.close();
});

// In either layout: the narrow one lays the window out as a grid, which must
// not show it again once it is hidden.
test('"Konec" ends the program: nothing runs any more, and the page says so', async () => {
    for (const viewport of [{ width: 1028, height: 680 }, { width: 640, height: 480 }]) {
        const page = await openPage(browser, { query: 'test&steps=100000', stepsPerSecond: DesignPace, viewport });
        await page.click('#Button1');
        await page.click('#Button1');
        await page.waitForFunction(() => fdtdTest.stepsDone() >= 100);
        await page.click('#Button2');
        const ended = await stepsDone(page);
        await pause(300);
        assert.equal(await stepsDone(page), ended);
        assert.equal(await page.evaluate(() => fdtdTest.runsInProgress()), 0);
        assert.deepEqual(await page.evaluate(() => ({
            window: document.getElementById('Form1').checkVisibility(),
            said: document.getElementById('Ended').checkVisibility() && document.getElementById('Ended').textContent,
        })), { window: false, said: 'Program skoncil. Znovu ho spustite nactenim stranky.' });

        // Reloading starts it anew.
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        assert.deepEqual(await page.evaluate(() => [fdtdTest.stepsDone(), document.getElementById('Form1').checkVisibility()]), [0, true]);
        await page.close();
    }
});
