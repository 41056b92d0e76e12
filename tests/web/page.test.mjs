// The page and its controls: the design's window, the choices reaching the
// run, the keyboard, the pace from the address, the network and the picture at
// pixel ratio 2.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { DesignPace, DesignStepsPerSecond, FaceColour, PictureHeight, PictureWidth, browserName, canvasPixels, design, idle,
         launch, openPage, pageUrl, viewportUnavailable } from './browser.mjs';
import { decodePng } from './png.mjs';

let browser;

// A radio button clicked on its circle: the designed places of some overlap
// those of their right neighbours, which lie on top of them.
async function clickCircle(page, name) {
    await page.click(`#${name}`, { offset: { x: 6, y: 8 } });
}
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('the window as designed: title, language, ids, kinds, captions, places and first choices', async () => {
    const window = await design();
    const page = await openPage(browser);
    const expected = [
        { name: window.image.name, parent: 'Form1', kind: 'CANVAS', caption: '', place: window.image, checked: false },
        ...window.buttons.map(b => ({ name: b.name, parent: 'Form1', kind: 'BUTTON', caption: b.caption, place: b, checked: false })),
        ...window.groups.flatMap(g => [
            { name: g.name, parent: 'Form1', kind: 'FIELDSET', caption: g.caption, place: g, checked: false },
            ...g.radios.map((r, row) => ({ name: r.name, parent: g.name, kind: 'INPUT', caption: r.caption, place: r, checked: row === 0 })),
        ]),
    ];
    const controls = await page.evaluate(names => names.map(name => {
        const control = document.getElementById(name);
        if (!control)
            return { name };
        const parent = control.parentElement;
        const box = control.getBoundingClientRect(), parentBox = parent.getBoundingClientRect();
        const caption = control.tagName === 'BUTTON' ? control.textContent
            : control.tagName === 'FIELDSET' ? control.querySelector(':scope > legend').textContent
            : control.tagName === 'INPUT' ? control.labels[0].textContent : '';
        return {
            name, parent: parent.id, kind: control.tagName, caption, checked: control.checked === true,
            place: { left: box.left - parentBox.left, top: box.top - parentBox.top, width: box.width, height: box.height },
        };
    }), expected.map(c => c.name));
    const placeOf = ({ left, top, width, height }) => ({ left, top, width, height });
    assert.deepEqual(controls, expected.map(c => ({ ...c, place: placeOf(c.place) })));

    const form = await page.evaluate(() => {
        const box = document.getElementById('Form1').getBoundingClientRect();
        const canvas = document.getElementById('Image1');
        return {
            title: document.title, lang: document.documentElement.lang,
            width: box.width, height: box.height,
            backingStore: [canvas.width, canvas.height],
            imageAlternative: canvas.getAttribute('role') === 'img' && canvas.getAttribute('aria-label').length > 0,
            radioTypes: [...document.querySelectorAll('fieldset input')].every(radio => radio.type === 'radio'),
            buttonsEnabled: [...document.querySelectorAll('button')].every(button => !button.disabled),
            // The window's face behind the controls, and around the window.
            faces: [...new Set(['body', '#Form1', 'fieldset', 'legend'].flatMap(selector =>
                [...document.querySelectorAll(selector)].map(element => getComputedStyle(element).backgroundColor)))],
        };
    });
    const rgb = hex => `rgb(${[1, 3, 5].map(at => parseInt(hex.slice(at, at + 2), 16)).join(', ')})`;
    assert.deepEqual(form, {
        title: window.title, lang: 'cs', width: window.width, height: window.height,
        backingStore: [PictureWidth, PictureHeight], imageAlternative: true, radioTypes: true, buttonsEnabled: true,
        faces: [rgb(FaceColour)],
    });
    assert.equal(window.stepsPerRun, 60001);
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
});

// Each radio button, clicked before "Start", sets the slab of that run: its own
// row's value, and the first row of the two other groups.
test('each radio button gives the run its row of the choice table', async () => {
    // Group by group, each opening with its first choice; the other two
    // groups stay at theirs.
    const groups = [
        [['RadioButton1', 1, 0, 10], ['RadioButton2', 2, 0, 10], ['RadioButton3', 4, 0, 10],
         ['RadioButton4', 8, 0, 10], ['RadioButton5', 16, 0, 10]],
        [['RadioButton6', 1, 0, 10], ['RadioButton7', 1, 1, 10], ['RadioButton8', 1, 2, 10],
         ['RadioButton9', 1, 4, 10], ['RadioButton10', 1, 8, 10], ['RadioButton11', 1, 16, 10],
         ['RadioButton12', 1, 32, 10], ['RadioButton13', 1, 64, 10], ['RadioButton14', 1, 128, 10]],
        [['RadioButton15', 1, 0, 10], ['RadioButton16', 1, 0, 20], ['RadioButton17', 1, 0, 30],
         ['RadioButton18', 1, 0, 50], ['RadioButton19', 1, 0, 100], ['RadioButton20', 1, 0, 200],
         ['RadioButton21', 1, 0, 400], ['RadioButton22', 1, 0, 800], ['RadioButton23', 1, 0, 1200],
         ['RadioButton24', 1, 0, 5]],
    ];
    const page = await openPage(browser, { query: 'test&steps=1' });
    for (const rows of groups) {
        for (const [name, epsR, sigma, slabTenths] of rows) {
            await clickCircle(page, name);
            await page.click('#Button1');
            const slab = await page.evaluate(() => fdtdTest.slab());
            assert.deepEqual({ name, ...slab }, { name, epsR, sigma, slabTenths, slabEnd: 800 + 2 * slabTenths });
        }
        await clickCircle(page, rows[0][0]);
    }
    await page.close();
});

// A caption takes a press for its radio button, in either layout; in the
// designed one it lies over the radio's own place. Pressed near its start,
// clear of a right neighbour's place that lies over its end.
test('a press on a caption chooses its radio button, in either layout', async () => {
    const radios = Array.from({ length: 24 }, (_, i) => `RadioButton${i + 1}`);
    for (const viewport of [{ width: 1028, height: 680 }, { width: 640, height: 480 }]) {
        const page = await openPage(browser, { viewport });
        const missed = [];
        for (const name of radios) {
            const { x, y } = await page.evaluate(name => {
                const label = document.getElementById(name).labels[0];
                label.scrollIntoView({ block: 'center' });
                const box = label.getBoundingClientRect();
                return { x: box.left + 3, y: box.top + box.height / 2 };
            }, name);
            await page.mouse.click(x, y);
            if (!await page.evaluate(name => document.getElementById(name).checked, name))
                missed.push(name);
        }
        assert.deepEqual({ viewport, missed }, { viewport, missed: [] });
        await page.close();
    }
});

test('the keyboard: the tab order, arrows within a group, Space and Enter on a button', async () => {
    const page = await openPage(browser, { query: 'test&steps=100000', stepsPerSecond: DesignPace });
    const focused = () => page.evaluate(() => document.activeElement.id);
    const order = [];
    for (let i = 0; i < 5; ++i) {
        await page.keyboard.press('Tab');
        order.push(await focused());
    }
    assert.deepEqual(order, ['Button1', 'Button2', 'RadioButton1', 'RadioButton6', 'RadioButton15']);

    await page.focus('#RadioButton6');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    assert.equal(await focused(), 'RadioButton8');
    const checked = await page.evaluate(() => [...document.querySelectorAll('input:checked')].map(radio => radio.id));
    assert.deepEqual(checked, ['RadioButton1', 'RadioButton8', 'RadioButton15']);

    await page.focus('#Button1');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => fdtdTest.runsInProgress() === 1);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => fdtdTest.runsInProgress() === 2);
    assert.equal((await page.evaluate(() => fdtdTest.slab())).sigma, 2);
    await page.close();
});

// Auto-repeat sends the key down again and again before it is let go.
test('a key held down on "Start" starts one run', async () => {
    const page = await openPage(browser, { query: 'test&steps=100000', stepsPerSecond: DesignPace });
    await page.focus('#Button1');
    for (const [key, runs] of [['Enter', 1], ['Space', 2]]) {
        for (let repeat = 0; repeat < 10; ++repeat)
            await page.keyboard.down(key);
        await page.keyboard.up(key);
        // A click that came would have come by the next frame.
        await page.evaluate(() => new Promise(requestAnimationFrame));
        assert.equal(await page.evaluate(() => fdtdTest.runsInProgress()), runs, key);
    }
    await page.close();
});

// The runs' pace from the page's address (run/run_pace.h): a whole number of
// steps a second from 1 up, or 0 for as fast as the machine allows. Anything
// else leaves the design pace, and a warning names the parameter.
test('steps-per-second= in the address sets the pace of the runs; anything else keeps the design pace, with a warning',
     async t => {
    const taken = [['500', 500], ['0', 0], ['1', 1]];
    const refused = ['abc', '-3', '2.5', '', '+5', '1e3', '2147483648'].map(given => [given, DesignStepsPerSecond]);
    if (browserName === 'webkit')
        t.diagnostic('warnings not checked in webkit: its WebDriver sees no console');
    for (const [given, pace] of [...taken, ...refused]) {
        const page = await openPage(browser, { stepsPerSecond: given });
        const stepsPerSecond = await page.evaluate(() => fdtdTest.stepsPerSecond());
        // null where the console is not seen.
        const warned = page.warnings ? page.warnings.some(text => text.includes('steps-per-second')) : null;
        const warns = page.warnings ? refused.some(([text]) => text === given) : null;
        assert.deepEqual({ given, stepsPerSecond, warned }, { given, stepsPerSecond: pace, warned: warns });
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    }
    // Without it, the design pace and no warning.
    const page = await openPage(browser, { stepsPerSecond: DesignPace });
    assert.deepEqual({ stepsPerSecond: await page.evaluate(() => fdtdTest.stepsPerSecond()), warnings: page.warnings ?? [] },
                     { stepsPerSecond: DesignStepsPerSecond, warnings: [] });
    await page.close();
});

// From disk the page is one file under its own strict policy: no manifest,
// and no worker (an attempt to register one fails there, as a script error).
test('the page makes no request beyond its own file and registers no worker, loaded, running and failing',
     { skip: browserName === 'webkit' && 'WebKit\'s WebDriver shows no requests' }, async () => {
    const page = await browser.newPage();
    const requests = [], errors = [];
    page.on('request', request => requests.push(request.url()));
    page.on('pageerror', error => errors.push(error.message));
    await page.goto(`${pageUrl}?test&steps=300`);
    await page.waitForSelector('html[data-ready]');
    await page.click('#Button1');
    await idle(page);
    await page.evaluate(() => fdtdTest.plantFault('EField', 2000, 1e15));
    await page.click('#Button1');
    await page.waitForSelector('#ErrorDialog[open]');
    await page.click('#ErrorOk');
    await page.click('#Button2');
    // Inline images (data: addresses) are part of the file.
    const outside = requests.filter(url => url !== `${pageUrl}?test&steps=300` && !url.startsWith('data:'));
    console.log(`${browserName} file: ${outside.length} requests beyond the file`);
    assert.deepEqual(outside, []);
    assert.deepEqual(await page.evaluate(() => ({
        policy: document.querySelector('meta[http-equiv=Content-Security-Policy]').content,
        manifest: document.querySelector('link[rel=manifest]'),
        worker: navigator.serviceWorker.controller,
    })), {
        policy: "default-src 'none'; img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline' 'wasm-unsafe-eval'",
        manifest: null, worker: null,
    });
    assert.deepEqual(errors, []);
    await page.close();
});

// At pixel ratio 2 every pixel of the picture covers two by two screen pixels
// of its own colour: no pixel of the screen is a blend of two of the picture.
test('the picture stays sharp at pixel ratio 2', { skip: viewportUnavailable({ deviceScaleFactor: 2 }) }, async () => {
    const window = await design();
    const page = await openPage(browser, { query: 'test&steps=400', viewport: { width: 1028, height: 680, deviceScaleFactor: 2 } });
    await page.click('#Button1');
    await idle(page);
    const picture = await canvasPixels(page);
    const image = window.image;
    const shot = decodePng(Buffer.from(await page.screenshot({
        clip: { x: image.left, y: image.top, width: image.width, height: image.height }, captureBeyondViewport: false,
    })));
    assert.deepEqual([shot.width, shot.height], [2 * PictureWidth, 2 * PictureHeight]);

    // The thickness group lies over the picture's bottom rows there.
    const group = window.groups.find(g => g.top + g.height > image.top + image.height - 100 && g.top < image.top + image.height);
    const covered = { left: group.left - image.left, top: group.top - image.top, right: group.left - image.left + group.width, bottom: group.top - image.top + group.height };
    const colours = new Set();
    for (let i = 0; i < picture.length; i += 4)
        colours.add(picture.readUInt32LE(i));
    let blended = 0, wrong = 0, first = null;
    for (let y = 0; y < shot.height; ++y) {
        for (let x = 0; x < shot.width; ++x) {
            const px = x >> 1, py = y >> 1;
            if (px >= covered.left && px < covered.right && py >= covered.top && py < covered.bottom)
                continue;
            const shown = shot.rgba.readUInt32LE((y * shot.width + x) * 4);
            if (!colours.has(shown))
                ++blended;
            if (shown !== picture.readUInt32LE((py * PictureWidth + px) * 4) && wrong++ === 0)
                first = { x, y };
        }
    }
    assert.ok(colours.size >= 4, 'the picture has its frame, slab, axis and trace');
    assert.deepEqual({ blended, wrong, first }, { blended: 0, wrong: 0, first: null });
    await page.close();
});

// Where the program cannot run, a message in the window's place says why,
// and no disabled window is left to puzzle over.
test('without WebAssembly, with a module that does not start, or without JavaScript: a message instead of the window',
     { skip: browserName === 'webkit' && 'WebKit\'s WebDriver runs no script before the page\'s own' }, async t => {
    const cases = [
        { name: 'no WebAssembly', message: '#NoWebAssembly', names: 'WebAssembly',
          before: page => page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; }) },
        { name: 'a module that does not start', message: '#NoWebAssembly', names: 'WebAssembly',
          before: page => page.evaluateOnNewDocument(() => {
              WebAssembly.instantiate = () => Promise.reject(new Error('no module here'));
          }) },
        // Firefox's WebDriver BiDi (ESR 153) has no switch for scripts.
        { name: 'no JavaScript', message: 'main noscript p', names: 'JavaScript', chromiumOnly: true,
          before: page => page.setJavaScriptEnabled(false) },
    ];
    // A window wide enough for the designed layout, and a phone's for the narrow one.
    const viewports = [{ width: 1028, height: 680 }, { width: 390, height: 844 }];
    for (const { name, message, names, before, chromiumOnly } of cases) {
        if (chromiumOnly && browserName !== 'chromium') {
            t.diagnostic(`${name}: not checked in ${browserName}`);
            continue;
        }
        for (const viewport of viewports) {
            const where = `${name}, ${viewport.width} x ${viewport.height}`;
            const page = await browser.newPage();
            await page.setViewport(viewport);
            await before(page);
            await page.goto(`${pageUrl}?test`);
            const shown = await page.waitForSelector(message, { visible: true });
            const text = await shown.evaluate(element => element.textContent);
            assert.match(text, new RegExp(`^Program nelze spustit: .*${names}.*aktualni prohlizec`), where);
            // The window is not shown at all, so none of its controls can be reached.
            assert.equal(await (await page.$('#Form1')).isVisible(), false, where);
            assert.equal(await page.$('html[data-ready]'), null, where);
            await page.close();
        }
    }
});
