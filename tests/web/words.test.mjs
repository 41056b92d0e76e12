// The picture in words: what the polite live region says during runs, and the
// picture's description, recorded in the page as they change, with the time
// of each change. Runs of er = 1, 4 and 16 at 0 S/m over the 120 mm slab; the
// er = 4 run whole, the others as long as their story needs. They move at the
// design pace, as a student hears them: faster, the story is told in one or
// two announcements, and their pacing goes untried. The whole run goes at the
// pace until its reflected pulse has left the grid, then as fast as the
// machine allows: the pacing holds there too, with news coming faster than
// speech. The runs wholly at the design pace are also set against the same
// runs driven without a window at that pace, as the desktop drives them
// (tests/e2e/narration_transcript.cpp --paced): the two faces say the same,
// at the same moments.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { DesignPace, DesignStepsPerSecond, browserName, idle, launch, openPage } from './browser.mjs';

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
// region and of the description from the click on, with the steps done then
// (the observer is called at the end of the task that changed the text, before
// another slice of steps), and the steps done at each animation frame: the
// step that frame shows, as no slice runs between the page's show and the
// frame's other callbacks. Resolves once the run is over and its end has been
// said.
async function recordRun(page, radios, hurryFrom = Number.MAX_SAFE_INTEGER) {
    await page.evaluate((radios, hurryFrom) => {
        window.words = { announcements: [], descriptions: [], frames: [] };
        const record = (element, into) => new MutationObserver(() => {
            into.push({ at: performance.now(), steps: fdtdTest.stepsDone(), text: element.textContent });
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
        words.rows = [...document.querySelectorAll('#Form1 input:checked')].map(radio => radio.value);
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
// A page that keeps the pace shows a step at most a frame or two after the
// pace allows it.
const LagOfAKeptPace = 50;  // ms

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
    // On a busy machine the page's frames, and its steps with them, may fall
    // behind the pace (a WebKit page on two busy cores, 273 ms by the split):
    // the split then comes after the end of the gap that the pace meets it in,
    // and waits for the next. The lag is measured, and the split is then said
    // within a gap of the reflected pulse's leaving instead.
    const lag = Math.max(0, split - startedAt - SplitStep * 1000 / DesignStepsPerSecond);
    const allowed = lag > LagOfAKeptPace ? AnnouncementGap : 0;
    assert.ok(said < gone + allowed, `the split said ${(said - gone).toFixed(0)} ms after the reflected pulse had ` +
                                     `left, its first frame ${lag.toFixed(0)} ms behind the pace`);
}

// The paced transcript of a run of `steps` steps of the given rows: what is
// made, said and described, each with its moment in ms after "Start" and the
// steps done then.
function pacedTranscript(rows, steps) {
    const output = execFileSync(process.env.FDTD_NARRATION_TRANSCRIPT, ['--paced', String(steps), ...rows],
                                { encoding: 'utf8' });
    const lines = output.trimEnd().split('\n').map(line => {
        const [, at, steps, kind, text] = line.match(/^([\d.]+) (\d+) (\w+) (.*)$/);
        return { at: Number(at), steps: Number(steps), kind, text };
    });
    const of = (...kinds) => lines.filter(line => kinds.includes(line.kind));
    return { made: of('news', 'passing'), announcements: of('announce'), descriptions: of('describe'),
             fields: of('field') };
}

// How much later than the transcript the page may say a thing: its steps come
// at its frames, a display frame (17 ms) after the pace allows them at worst,
// more on a busy machine; a late frame's steps may catch up on the pace's kept
// time (50 ms, run/run_pace.cpp); the observer notes a change up to
// ObserverLatency late. Beyond that the page falls behind the pace when its
// frames come late on a busy machine, by as much as its run ends later: that
// lag is measured and added. Never earlier, but for the clocks' rounding
// (Firefox's and WebKit's performance.now() to a millisecond).
const Lateness = 200, Earliness = 5;  // ms
const AnnouncementGap = 1000;  // ms, AnnouncementPacing::MinimumGapMs

// The page's announcements and descriptions against the paced transcript,
// within the lateness the page's run shows: how much later than the
// transcript's its run ended, and Lateness besides.
function checkAlike(record, transcript, steps) {
    const runEnd = transcript.made.find(sentence => sentence.steps === steps)?.at ??
                   transcript.descriptions.at(-1).at;
    const pageEnd = record.frames.find(frame => frame.steps >= steps).at - record.startedAt;
    const late = Lateness + Math.max(0, pageEnd - runEnd);
    console.log(`${browserName}: the run ended ${(pageEnd - runEnd).toFixed(0)} ms after the transcript's end; ` +
                `lateness allowed ${late.toFixed(0)} ms`);
    const alike = { moment: event => event.at - record.startedAt, late,
                    within: (pageAt, at) => pageAt >= at - Earliness && pageAt <= at + late };
    checkAnnouncementsAlike(record.announcements, transcript, alike);
    checkDescriptionsAlike(record.descriptions, transcript, alike);
}

// Each announcement is made of the narration's sentences in their order, the
// same ones as in the transcript. Only a sentence that says where a pulse went
// (one a newer may replace, "passing") may be left out by one face and said by
// the other, and two sentences grouped into one announcement by one face and
// into two by the other, where a sentence was made within the lateness of the
// end of a gap between announcements: there the page, being later, may make
// the other choice. Up to the first such difference the announcements are the
// same and said at the same moments, within the lateness; after it the gaps
// follow from other moments.
function checkAnnouncementsAlike(announcements, { made, announcements: expected }, { moment, late, within }) {
    // Each announcement as the sentences it is made of: indices into `made`.
    const sentencesOf = (said, who) => {
        let next = 0;
        return said.map(({ text }) => {
            const indices = [];
            for (let rest = text; rest;) {
                const found = made.findIndex((sentence, i) => i >= next && rest.startsWith(sentence.text));
                assert.ok(found >= 0, `${who}: not the narration's sentences in its order: "${rest}" in "${text}"`);
                indices.push(found);
                next = found + 1;
                rest = rest.slice(made[found].text.length).trimStart();
            }
            return indices;
        });
    };
    const said = sentencesOf(expected, 'the transcript'), pageSaid = sentencesOf(announcements, 'the page');
    const gapEnds = expected.map(a => a.at + AnnouncementGap);
    const nearGapEnd = i => gapEnds.some(end => Math.abs(made[i].at - end) < late);
    const nextPassing = i => made.findIndex((sentence, j) => j > i && sentence.kind === 'passing');
    const mayDiffer = i => made[i].kind === 'passing' &&
                           (nearGapEnd(i) || (nextPassing(i) >= 0 && nearGapEnd(nextPassing(i))));
    // Where each face said each sentence: the announcement's index, or -1.
    const whereSaid = groups => made.map((_, i) => groups.findIndex(group => group.includes(i)));
    const where = whereSaid(said), pageWhere = whereSaid(pageSaid);
    for (let i = 0; i < made.length; ++i)
        assert.ok((where[i] >= 0) === (pageWhere[i] >= 0) || mayDiffer(i),
                  `"${made[i].text}" (${made[i].at} ms) said by ${where[i] >= 0 ? 'the transcript' : 'the page'} alone`);
    const both = made.map((_, i) => i).filter(i => where[i] >= 0 && pageWhere[i] >= 0);
    for (let k = 1; k < both.length; ++k) {
        const [i, j] = [both[k - 1], both[k]];
        const apart = where[i] !== where[j], pageApart = pageWhere[i] !== pageWhere[j];
        assert.ok(apart === pageApart || nearGapEnd(i) || nearGapEnd(j),
                  `"${made[i].text}" and "${made[j].text}" said ${pageApart ? 'apart' : 'together'} by the page, ` +
                  `${apart ? 'apart' : 'together'} by the transcript`);
    }
    for (let k = 0; k < said.length && k < pageSaid.length && said[k].join() === pageSaid[k].join(); ++k) {
        const at = expected[k].at, pageAt = moment(announcements[k]);
        assert.ok(within(pageAt, at), `"${announcements[k].text}" said at ${pageAt.toFixed(0)} ms, ` +
                                      `in the transcript at ${at} ms`);
    }
}

// Each description is the field as the transcript measured it at the steps
// the page had done, the descriptions are rewritten at the same moments,
// within the lateness, and the last is the same.
function checkDescriptionsAlike(descriptions, { fields, descriptions: expected }, { moment, within }) {
    for (const description of descriptions) {
        const field = fields.findLast(f => f.steps <= description.steps);
        assert.equal(description.text, field?.text, `the description at step ${description.steps}`);
        const pageAt = moment(description);
        assert.ok(expected.some(d => within(pageAt, d.at)),
                  `the description rewritten at ${pageAt.toFixed(0)} ms, in the transcript at ` +
                  `${expected.map(d => d.at).join(', ')} ms`);
    }
    for (const { at } of expected)
        assert.ok(descriptions.some(d => within(moment(d), at)), `no description rewritten at ${at} ms`);
    assert.equal(descriptions.at(-1).text, expected.at(-1).text);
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
        paced: true,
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
        paced: true,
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
        if (run.paced)
            checkAlike(record, pacedTranscript(record.rows, run.steps), run.steps);
        const description = await page.$eval('#Image1Description', element => element.textContent);
        assert.ok(description.startsWith(run.described), description);
        assert.ok(description.includes(run.finally), description);
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    });
}
