// The page on the screens people use: laptops at 100 to 200 %, projectors,
// narrow windows, phones and tablets by touch. Everything is judged from the
// live layout, hit tests and screenshots.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { DesignPace, LongestGap, UsualGap, browserName, canvasPixels, idle, launch, openPage, pictureDifference, referencePicture,
         taskGaps, viewportUnavailable, watchTasks } from './browser.mjs';
import { decodePng } from './png.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Touch rows run in Chromium's touch emulation; Firefox has none, so it runs
// the others at their pixel ratio; WebKit runs those at ratio 1.
const touch = { isMobile: true, hasTouch: true };
const viewports = [
    { name: 'laptop at 125 %', width: 1536, height: 730, deviceScaleFactor: 1.25, layout: 'designed' },
    { name: 'laptop at 150 %', width: 1280, height: 600, deviceScaleFactor: 1.5, layout: 'designed' },
    { name: 'Chromebook at 200 %', width: 1024, height: 690, deviceScaleFactor: 2, layout: 'designed' },
    { name: 'full HD', width: 1920, height: 969, deviceScaleFactor: 1, layout: 'designed' },
    { name: 'projector', width: 1024, height: 768, deviceScaleFactor: 1, layout: 'designed' },
    { name: 'large screen at 300 %', width: 2560, height: 1440, deviceScaleFactor: 3, layout: 'designed' },
    { name: 'narrow window', width: 800, height: 600, deviceScaleFactor: 1, layout: 'narrow' },
    { name: 'small window', width: 640, height: 480, deviceScaleFactor: 1, layout: 'narrow' },
    { name: 'laptop window', width: 1000, height: 700, deviceScaleFactor: 1, layout: 'designed' },
    { name: 'phone', width: 390, height: 844, deviceScaleFactor: 3, ...touch, layout: 'narrow' },
    { name: 'small phone', width: 360, height: 640, deviceScaleFactor: 3, ...touch, layout: 'narrow' },
    { name: 'phone at 2.625', width: 412, height: 915, deviceScaleFactor: 2.625, ...touch, layout: 'narrow' },
    { name: 'phone in landscape', width: 844, height: 390, deviceScaleFactor: 3, ...touch, layout: 'narrow' },
    { name: 'phone at 2.625 in landscape', width: 915, height: 412, deviceScaleFactor: 2.625, ...touch, layout: 'narrow' },
    { name: 'tablet', width: 768, height: 1024, deviceScaleFactor: 2, ...touch, layout: 'narrow' },
    { name: 'tablet in landscape', width: 1180, height: 820, deviceScaleFactor: 2, ...touch, layout: 'narrow' },
];

// What a viewport asks of the page (CSS pixels): captions and, by touch,
// targets of a finger's size, larger on phones (shorter side under 600).
function rules({ width, height, hasTouch }) {
    if (!hasTouch)
        return { caption: 9, target: 0 };
    return Math.min(width, height) < 600 ? { caption: 12, target: 44 } : { caption: 10, target: 24 };
}

const controls = ['Button1', 'Button2', ...Array.from({ length: 24 }, (_, i) => `RadioButton${i + 1}`)];

// In the page: where a finger or the mouse would press a control (a radio on
// its circle), after scrolling it into view, and what is there.
function probeControl(name) {
    const control = document.getElementById(name);
    control.scrollIntoView({ block: 'center', inline: 'center' });
    const box = control.getBoundingClientRect();
    const x = box.left + Math.min(box.width, box.height) / 2, y = box.top + box.height / 2;
    const hit = document.elementFromPoint(x, y);
    return { x, y, hits: hit === control || [...(control.labels ?? [])].includes(hit) };
}

// In the page: the layout's figures. A control's target is its own box with
// its caption's, each probed on a grid of points: every point must hit it.
function measureLayout(names) {
    const root = document.documentElement;
    const form = document.getElementById('Form1');
    const scale = form.getBoundingClientRect().width / form.offsetWidth;
    const viewport = { width: root.clientWidth, height: root.clientHeight };
    const picture = document.getElementById('Image1').getBoundingClientRect();
    const captions = [...form.querySelectorAll('button, legend, label')]
        .map(element => parseFloat(getComputedStyle(element).fontSize) * scale);
    const targets = names.map(name => {
        const control = document.getElementById(name);
        control.scrollIntoView({ block: 'center' });
        const parts = [control, ...(control.labels ?? [])].map(part => part.getBoundingClientRect());
        const left = Math.min(...parts.map(p => p.left)), right = Math.max(...parts.map(p => p.right));
        const top = Math.min(...parts.map(p => p.top)), bottom = Math.max(...parts.map(p => p.bottom));
        let missed = 0;
        for (let i = 0; i <= 4; ++i) {
            for (let j = 0; j <= 4; ++j) {
                // A pixel in from the edges, which hit tests snap to whole pixels.
                const hit = document.elementFromPoint(left + 1.5 + (right - left - 3) * i / 4, top + 1.5 + (bottom - top - 3) * j / 4);
                if (hit !== control && ![...(control.labels ?? [])].includes(hit))
                    ++missed;
            }
        }
        return { name, width: right - left, height: bottom - top, missed };
    });
    window.scrollTo(0, 0);
    const formBox = form.getBoundingClientRect();
    window.scrollTo(1e6, 0);
    const sideways = window.scrollX;
    window.scrollTo(0, 0);
    return {
        layout: root.dataset.layout,
        sideways: Math.max(sideways, root.scrollWidth - root.clientWidth),
        formFill: Math.max(formBox.width / viewport.width, formBox.height / viewport.height),
        formInView: formBox.left >= -0.5 && formBox.top >= -0.5 && formBox.right <= viewport.width + 0.5 && formBox.bottom <= viewport.height + 0.5,
        pictureFill: Math.max(picture.width / viewport.width, picture.height / viewport.height),
        smallestCaption: Math.min(...captions),
        targets,
    };
}

// Relative luminance of an sRGB colour, and its contrast against white.
const linear = c => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
const contrastOnWhite = (r, g, b) => 1.05 / (0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b) + 0.05);

// The plot's long lines (frame, axis, slab outline): rows and columns of the
// picture that are mostly not white, each sampled every few pixels.
function longLineSamples(picture, width, height) {
    const white = 0xffffffff;
    const at = (x, y) => picture.readUInt32LE((y * width + x) * 4);
    const samples = [];
    for (let y = 0; y < height; ++y) {
        const dark = [];
        for (let x = 0; x < width; ++x)
            if (at(x, y) !== white) dark.push(x);
        if (dark.length > width / 2)
            samples.push(...dark.filter((_, i) => i % 9 === 4).map(x => ({ x, y, along: 'row' })));
    }
    for (let x = 0; x < width; ++x) {
        const dark = [];
        for (let y = 0; y < height; ++y)
            if (at(x, y) !== white) dark.push(y);
        if (dark.length > height / 2)
            samples.push(...dark.filter((_, i) => i % 9 === 4).map(y => ({ x, y, along: 'column' })));
    }
    return samples;
}

// Each sample of a long line must show on screen within a screen pixel of
// where it belongs, at a contrast of at least 3:1 against white. Samples that
// lie under another control (the thickness group over the picture's bottom
// rows) or outside the viewport are not on screen to be judged.
async function linesOnScreen(page, ratio) {
    const picture = await canvasPixels(page);
    const samples = longLineSamples(picture, 1017, 601);
    await page.evaluate(() => document.getElementById('Image1').scrollIntoView({ block: 'nearest' }));
    const { box, shown } = await page.evaluate(points => {
        const box = document.getElementById('Image1').getBoundingClientRect();
        const shown = points.map(({ x, y }) => {
            const cx = box.left + (x + 0.5) * box.width / 1017, cy = box.top + (y + 0.5) * box.height / 601;
            const hit = document.elementFromPoint(cx, cy);
            return hit !== null && (hit.id === 'Image1' || hit.id === 'Image1View');
        });
        return { box: box.toJSON(), shown };
    }, samples);
    const shot = decodePng(Buffer.from(await page.screenshot({ captureBeyondViewport: false })));
    const scaleX = box.width / 1017 * ratio, scaleY = box.height / 601 * ratio;
    let judged = 0, faint = [];
    samples.forEach((sample, i) => {
        if (!shown[i])
            return;
        ++judged;
        const centreX = Math.floor(box.left * ratio + (sample.x + 0.5) * scaleX);
        const centreY = Math.floor(box.top * ratio + (sample.y + 0.5) * scaleY);
        const across = sample.along === 'row' ? [0, 1] : [1, 0];
        let best = 1;
        for (let d = -Math.ceil(scaleY) - 1; d <= Math.ceil(scaleY) + 1; ++d) {
            const sx = centreX + d * across[0], sy = centreY + d * across[1];
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
                continue;
            const o = (sy * shot.width + sx) * 4;
            best = Math.max(best, contrastOnWhite(shot.rgba[o], shot.rgba[o + 1], shot.rgba[o + 2]));
        }
        if (best < 3)
            faint.push({ ...sample, contrast: Number(best.toFixed(2)) });
    });
    return { judged, faint: faint.length, firstFaint: faint[0] ?? null };
}

for (const { name, layout, ...viewport } of viewports) {
    test(`${name}, ${viewport.width} x ${viewport.height} at ${viewport.deviceScaleFactor}: ${layout} layout`,
         { skip: viewportUnavailable(viewport) }, async () => {
        const page = await openPage(browser, { query: 'test&steps=400', viewport });
        const rule = rules(viewport);

        for (const control of controls)
            assert.ok((await page.evaluate(probeControl, control)).hits, `${control} can be brought into view and pressed`);

        const measured = await page.evaluate(measureLayout, controls);
        assert.equal(measured.layout, layout);
        assert.equal(measured.sideways, 0, 'no sideways scroll');
        if (layout === 'designed') {
            assert.ok(measured.formInView, 'the whole window is in view');
            assert.ok(measured.formFill >= 0.9, `the window fills ${measured.formFill} of the browser's window`);
        } else {
            assert.ok(measured.pictureFill >= 0.9, `the picture fills ${measured.pictureFill} of the viewport`);
        }
        assert.ok(measured.smallestCaption >= rule.caption, `captions of ${measured.smallestCaption} px`);
        const small = measured.targets.filter(t => t.width < rule.target || t.height < rule.target || (rule.target && t.missed));
        assert.deepEqual(small, [], 'targets a finger can press');

        // A short run with a thick, dense slab, chosen and started by the
        // pointer of the viewport.
        for (const control of ['RadioButton3', 'RadioButton20', 'Button1']) {
            const { x, y } = await page.evaluate(probeControl, control);
            await (viewport.hasTouch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
        }
        await idle(page);
        assert.deepEqual(await page.evaluate(() => ({ steps: fdtdTest.stepsDone(), slab: fdtdTest.slab() })),
                         { steps: 400, slab: { epsR: 4, sigma: 0, slabTenths: 200, slabEnd: 1200 } });
        const lines = await linesOnScreen(page, viewport.deviceScaleFactor);
        console.log(`${browserName} ${name}: fill ${(layout === 'designed' ? measured.formFill : measured.pictureFill).toFixed(3)}, ` +
                    `smallest caption ${measured.smallestCaption.toFixed(1)} px, smallest target ` +
                    `${Math.min(...measured.targets.map(t => Math.min(t.width, t.height))).toFixed(1)} px, ` +
                    `lines visible at ${lines.judged - lines.faint} of ${lines.judged} points`);
        assert.ok(lines.judged > 200, `${lines.judged} points of the long lines on screen`);
        assert.deepEqual({ faint: lines.faint, firstFaint: lines.firstFaint }, { faint: 0, firstFaint: null });
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    });
}

// A phone turned twice, and a laptop's window made narrow, then moved to a
// screen of another pixel ratio, each in the middle of one run: the run goes
// on, each layout comes as it should, and the last frame is the desktop's.
const changes = [
    { name: 'a phone turned', views: [
        { width: 390, height: 844, deviceScaleFactor: 3, ...touch, layout: 'narrow' },
        { width: 844, height: 390, deviceScaleFactor: 3, ...touch, layout: 'narrow' },
        { width: 390, height: 844, deviceScaleFactor: 3, ...touch, layout: 'narrow' }] },
    { name: 'a window resized and moved to another screen', views: [
        { width: 1536, height: 730, deviceScaleFactor: 1.25, layout: 'designed' },
        { width: 640, height: 480, deviceScaleFactor: 1, layout: 'narrow' },
        { width: 1024, height: 690, deviceScaleFactor: 2, layout: 'designed' }] },
];

// At the design pace: the first slab's pulse is on the grid until about step
// 7478, some 3.7 s whatever the machine's speed, and the views change at
// steps 1500 and 3000 of it.
for (const { name, views: [first, ...later] } of changes) {
    test(`${name} during a run`, { skip: [first, ...later].map(viewportUnavailable).find(Boolean) ?? false }, async () => {
        const runSteps = 40000, changeEvery = 1500;
        const { layout, ...viewport } = first;
        const page = await openPage(browser, { query: `test&steps=${runSteps}`, stepsPerSecond: DesignPace, viewport });
        assert.equal(await page.evaluate(() => document.documentElement.dataset.layout), layout);
        const { x, y } = await page.evaluate(probeControl, 'Button1');
        await (viewport.hasTouch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
        await watchTasks(page);
        for (const [i, { layout, ...viewport }] of later.entries()) {
            await page.waitForFunction(steps => fdtdTest.stepsDone() >= steps, { polling: 20 }, (i + 1) * changeEvery);
            await page.setViewport(viewport);
            // The new layout shows by the next frame, and the run is still on.
            await page.evaluate(() => new Promise(requestAnimationFrame));
            const now = await page.evaluate(() => ({ layout: document.documentElement.dataset.layout, runs: fdtdTest.runsInProgress() }));
            assert.deepEqual(now, { layout, runs: 1 });
        }
        await idle(page);
        const steps = await page.evaluate(() => fdtdTest.stepsDone());
        const { count, usual, longest } = await taskGaps(page);
        console.log(`${browserName} ${name}: ${count} gaps between two tasks, 95 % within ${usual.toFixed(1)} ms, longest ${longest.toFixed(1)} ms`);
        assert.equal(steps, runSteps);
        assert.ok(usual <= UsualGap && longest <= LongestGap, `a tap would have waited up to ${longest} ms`);
        assert.deepEqual(pictureDifference(await canvasPixels(page), referencePicture(`0,0,0:${runSteps}`)), { count: 0, first: null });
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    });
}

// axe-core's rules of WCAG 2.0 to 2.2 at levels A and AA, best practices
// included, put into the page through the browser's debugging protocol or
// WebDriver: the page's own policy lets no script in. The designed layout at a
// laptop's sizes and full HD: its scale moves each control's edges to
// fractions of a pixel, where a caption's scaled box and its radio's can part.
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const axeRules = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
const axeViews = [
    { width: 1028, height: 680, deviceScaleFactor: 1, layout: 'designed' },
    { width: 1280, height: 800, deviceScaleFactor: 1, layout: 'designed' },
    { width: 1920, height: 1080, deviceScaleFactor: 1, layout: 'designed' },
    browserName === 'chromium'
        ? { width: 390, height: 844, deviceScaleFactor: 3, ...touch, layout: 'narrow' }
        : { width: 640, height: 480, deviceScaleFactor: 1, layout: 'narrow' },
];
test('axe-core finds no violation of WCAG 2.2 AA or best practice in either layout', async () => {
    for (const { layout, ...viewport } of axeViews) {
        const page = await openPage(browser, { viewport });
        assert.equal(await page.evaluate(() => document.documentElement.dataset.layout), layout);
        await page.evaluate(axeSource);
        const violations = await page.evaluate(async rules => (await axe.run(document, { runOnly: rules })).violations
            .map(({ id, impact, nodes }) => ({ id, impact, targets: nodes.map(node => node.target.join(' ')) })), axeRules);
        const where = `${viewport.width} x ${viewport.height}, ${layout}`;
        assert.deepEqual({ where, violations }, { where, violations: [] });
        await page.close();
    }
});
