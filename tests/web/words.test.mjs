// The picture in words: what the polite live region says during runs, and the
// picture's description, recorded in the page as they change, with the time
// of each change. Runs of er = 1, 4 and 16 at 0 S/m over the 120 mm slab; the
// er = 4 run whole, the others as long as their story needs. They move at the
// design pace, as a student hears them: faster, the story is told in one or
// two announcements, and their pacing goes untried. The whole run goes at the
// pace until its reflected pulse has left the grid, then as fast as the
// machine allows: the pacing holds there too, with news coming faster than
// speech.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { DesignPace, browserName, idle, launch, openPage } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A mutation observer notes a change once the task that made it is over:
// a change made at the end of the page's slice or in the click's handler is
// noted a few milliseconds late (6 ms seen in WebKit), more on a busy
// machine, which may shorten the gap after it as seen here: 75 ms in WebKit
// with five suites at once on two cores, over a run at the design pace.
const ObserverLatency = 100;  // ms
const GapMs = 1000 - ObserverLatency;
const MostAnnouncements = 36;

const Label = 'Elektricke pole podel mrizky: prubeh pole, obrys desky a osa';

// Starts the run with the rows checked and records every text of the live
// region and of the description from the click on, and the steps done at each
// animation frame: the step that frame shows, as no slice runs between the
// page's show and the frame's other callbacks. Resolves once the run is over
// and its end has been said.
async function recordRun(page, radios, hurryFrom = Number.MAX_SAFE_INTEGER) {
    await page.evaluate((radios, hurryFrom) => {
        window.words = { announcements: [], descriptions: [], frames: [] };
        const record = (element, into) => new MutationObserver(() => {
            into.push({ at: performance.now(), text: element.textContent });
        }).observe(element, { childList: true, characterData: true, subtree: true });
        record(document.getElementById('Announcements'), words.announcements);
        record(document.getElementById('Image1Description'), words.descriptions);
        const frame = at => {
            words.frames.push({ at, steps: fdtdTest.stepsDone() });
            if (fdtdTest.stepsDone() >= hurryFrom)
                fdtdTest.setStepsPerSecond(0);
            if (fdtdTest.runsInProgress() > 0)
                requestAnimationFrame(frame);
        };
        for (const id of radios)
            document.getElementById(id).click();
        words.startedAt = performance.now();
        document.getElementById('Button1').click();
        requestAnimationFrame(frame);
    }, radios, hurryFrom);
    await idle(page);
    await page.waitForFunction(() => words.announcements.some(a => a.text.includes('Konec behu')),
                               { timeout: 10000, polling: 100 });
    const record = await page.evaluate(() => words);
    record.endedAt = await page.evaluate(() => performance.now());
    return record;
}

// Each of `expected` (a text or a pattern) is said after the one before it,
// in the same announcement or a later one.
function inOrder(announcements, expected) {
    const transcript = announcements.map(a => a.text).join('\n');
    let from = 0;
    for (const words of expected) {
        const pattern = words instanceof RegExp ? new RegExp(words.source, 'g')
                                                : new RegExp(words.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'g');
        pattern.lastIndex = from;
        const found = pattern.exec(transcript);
        assert.ok(found, `not said after "${transcript.slice(0, from).split('\n').at(-1)}": ${words}\n${transcript}`);
        from = found.index + found[0].length;
    }
}

// A pulse leaving the grid, whichever: when the run is faster than speech,
// the news of the newest takes the place of the others'.
const PulseLeaving = /opustila? mrizku na (levem|pravem) konci/;

function checkPacing({ announcements, descriptions, startedAt }) {
    assert.ok(announcements.length > 0);
    assert.ok(announcements[0].at - startedAt <= 1000, `the slab said ${announcements[0].at - startedAt} ms after Start`);
    assert.ok(announcements.length <= MostAnnouncements, `${announcements.length} announcements`);
    for (let i = 1; i < announcements.length; ++i)
        assert.ok(announcements[i].at - announcements[i - 1].at >= GapMs,
                  `"${announcements[i].text}" ${announcements[i].at - announcements[i - 1].at} ms after the one before`);
    // At most once a second during the run; the last at its end may come sooner.
    for (let i = 1; i < descriptions.length - 1; ++i)
        assert.ok(descriptions[i].at - descriptions[i - 1].at >= GapMs,
                  `the description rewritten ${descriptions[i].at - descriptions[i - 1].at} ms after the one before`);
}

// The words in step with the picture at the design pace: at er = 4 over the
// 120 mm slab, the reflected pulse parts from the one that goes on into the
// slab at about step 1500 and leaves the grid at about step 3050, 0.8 s later.
// The shares of that split are said within a second of the first frame that
// shows it, and while the reflected pulse is still on the grid.
const SplitStep = 1500, ReflectedGoneStep = 3050;

function checkSplitSaid({ announcements, frames, startedAt }) {
    // When the first frame showing the step was on its way to the screen.
    const shownAt = step => frames.find(frame => frame.steps >= step)?.at;
    const split = shownAt(SplitStep), gone = shownAt(ReflectedGoneStep);
    const said = announcements.find(a => a.text.includes('-33 %'))?.at;
    const time = at => `${((at - startedAt) / 1000).toFixed(2)} s`;
    console.log(`${browserName}: the split shown at ${time(split)}, said at ${time(said)}, ` +
                `the reflected pulse gone at ${time(gone)}`);
    assert.ok(said !== undefined && split !== undefined && gone !== undefined);
    assert.ok(Math.abs(said - split) <= 1000, `the split said ${(said - split).toFixed(0)} ms after its first frame`);
    assert.ok(said < gone, `the split said ${(said - gone).toFixed(0)} ms after the reflected pulse had left`);
}

const Runs = [
    {
        name: 'er = 4, the whole run',
        radios: ['RadioButton3', 'RadioButton6', 'RadioButton23'],
        steps: 60001,
        hurryFrom: 4000,
        split: true,
        said: [
            'Deska od 40 do 160 mm: epsilon er 4, vodivost 0 S/m, sila 120 mm.',
            'Puls narazil na desku na 40 mm: odrazilo se -33 %, do desky proslo 67 %.',
            PulseLeaving,
            'Konec behu po 60001 krocich.',
        ],
        described: 'Deska od 40 do 160 mm, epsilon er 4, vodivost 0 S/m.',
        finally: 'Na mrizce neni zadny puls.',
    },
    {
        name: 'er = 16, until the reflected pulse has left',
        radios: ['RadioButton5', 'RadioButton6', 'RadioButton23'],
        steps: 4000,
        said: [
            'Deska od 40 do 160 mm: epsilon er 16, vodivost 0 S/m, sila 120 mm.',
            'Puls narazil na desku na 40 mm: odrazilo se -60 %, do desky proslo 40 %.',
            PulseLeaving,
            'Konec behu po 4000 krocich. V desce zbyva pole nejvyse 40 % prvniho pulsu.',
        ],
        described: 'Deska od 40 do 160 mm, epsilon er 16, vodivost 0 S/m.',
        finally: 'Na mrizce je 1 puls: 40 % na ',
    },
    {
        name: 'er = 1, until the pulse has gone through',
        radios: ['RadioButton1', 'RadioButton6', 'RadioButton23'],
        steps: 8000,
        said: [
            'Deska od 40 do 160 mm: epsilon er 1, vodivost 0 S/m, sila 120 mm.',
            'Puls narazil na desku na 40 mm: nic znatelneho se neodrazilo, do desky proslo 100 %.',
            PulseLeaving,
            'Konec behu po 8000 krocich. V desce nezbylo zadne znatelne pole.',
        ],
        described: 'Deska od 40 do 160 mm, epsilon er 1, vodivost 0 S/m.',
        finally: 'Na mrizce neni zadny puls.',
    },
];

for (const run of Runs) {
    test(`the picture in words: ${run.name}`, async () => {
        const page = await openPage(browser, { query: `test&steps=${run.steps}`, stepsPerSecond: DesignPace });
        assert.deepEqual(await page.$eval('#Image1', image => [image.getAttribute('aria-label'),
                                                               image.getAttribute('aria-describedby')]),
                         [Label, 'Image1Description']);
        assert.equal(await page.$eval('#Image1Description', element => element.textContent), '');
        const record = await recordRun(page, run.radios, run.hurryFrom);
        console.log(`${browserName}, ${run.name}: ${record.announcements.length} announcements, ` +
                    `${record.descriptions.length} descriptions in ${((record.endedAt - record.startedAt) / 1000).toFixed(1)} s\n` +
                    record.announcements.map(a => `  ${((a.at - record.startedAt) / 1000).toFixed(2)} s: ${a.text}`).join('\n') +
                    `\n  the description at the end: ${record.descriptions.at(-1)?.text}`);
        inOrder(record.announcements, run.said);
        if (run.split)
            checkSplitSaid(record);
        checkPacing(record);
        const description = await page.$eval('#Image1Description', element => element.textContent);
        assert.ok(description.startsWith(run.described), description);
        assert.ok(description.includes(run.finally), description);
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    });
}
