// The page in the student's language: Czech unless the address (?lang=) or
// the file (fdtd_slab.LL.html) asks for another, whatever the browser's; the
// texts, the words and the messages in it from the first paint on, and every
// caption within its designed box in both layouts. What each language says is
// the design program's (design.languages, from the catalogues) and the
// transcripts' of the desktop's words.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { browserName, design, idle, launch, openPage, webDir } from './browser.mjs';
import { serve } from './server.mjs';
import { TranscriptRuns, checkMadeOfSentences, transcript, translated } from './transcripts.mjs';

let browser, languages;
before(async () => {
    browser = await launch();
    languages = Object.fromEntries((await design()).languages.map(language => [language.tag, language]));
});
after(async () => { await browser?.close(); });

const fileOf = tag => pathToFileURL(join(webDir, tag === 'cs' ? 'fdtd_slab.html' : `fdtd_slab.${tag}.html`)).href;
const noConsole = browserName === 'webkit' && 'WebKit\'s WebDriver sees no console';
const noEarlyScript = browserName === 'webkit' && 'WebKit\'s WebDriver runs no script before the page\'s own';

// The page's texts as shown: those a language gives, and the radio buttons'
// captions, which are notation and the same in every language.
function shownTexts() {
    const text = id => document.getElementById(id).textContent;
    const captions = {};
    for (const control of document.querySelectorAll('#Form1 > :is(canvas[role=img], button, fieldset)'))
        captions[control.id] = control.tagName === 'CANVAS' ? control.getAttribute('aria-label')
            : control.tagName === 'FIELDSET' ? control.querySelector(':scope > legend').textContent : control.textContent;
    return {
        lang: document.documentElement.lang, dir: document.documentElement.dir,
        texts: {
            title: document.title, heading: document.querySelector('h1').textContent, captions,
            noWebAssembly: text('NoWebAssembly'), ended: text('Ended'), errorTitle: text('ErrorTitle'), ok: text('ErrorOk'),
        },
        radios: [...document.querySelectorAll('#Form1 label')].map(label => label.textContent),
    };
}

function expectedTexts(tag) {
    const { title, captions, noWebAssembly, ended, ok } = languages[tag];
    return { lang: tag, dir: 'ltr', texts: { title, heading: title, captions, noWebAssembly, ended, errorTitle: title, ok } };
}

async function checkSpeaks(page, tag, where) {
    const shown = await page.evaluate(shownTexts);
    const { radios, ...rest } = shown;
    assert.deepEqual({ where, ...rest }, { where, ...expectedTexts(tag) });
    return radios;
}

// A whole run in English as fast as the machine allows: the live region's
// announcements are the English transcript's sentences in order, the pacing
// leaving out what newer news replaced, and the picture's description at the
// end is the transcript's.
for (const { heading, radios } of TranscriptRuns) {
    test(`?lang=en: the captions, <html lang> and the words of a whole run at ${heading} in English`, async () => {
        const page = await openPage(browser, { query: 'test&lang=en' });
        await checkSpeaks(page, 'en', '?lang=en');
        await page.evaluate(radios => {
            window.told = [];
            new MutationObserver(() => told.push(document.getElementById('Announcements').textContent))
                .observe(document.getElementById('Announcements'), { childList: true, characterData: true, subtree: true });
            for (const id of radios)
                document.getElementById(id).click();
            document.getElementById('Button1').click();
        }, radios);
        await idle(page);
        const expected = transcript('en')[heading];
        const last = expected.sentences.at(-1);
        await page.waitForFunction(last => told.some(text => text.includes(last)), { timeout: 10000, polling: 100 }, last);
        const { told, description, steps } = await page.evaluate(() => ({
            told, description: document.getElementById('Image1Description').textContent, steps: fdtdTest.stepsDone() }));
        console.log(`${browserName}, ${heading}: ${steps} steps, ${told.length} announcements\n` +
                    told.map(text => `  ${text}`).join('\n'));
        assert.equal(steps, 60001);
        checkMadeOfSentences(told, expected.sentences, `${browserName}, ${heading}`);
        assert.equal(description, expected.description);
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    });
}

// Tags as people write them reduce to the page's languages as the program's
// own ParseLanguage reduces them (tests/texts/texts_test.cpp); what names
// none keeps Czech, and a warning names the parameter. The browser's own
// language changes nothing.
test('?lang= chooses the language as the program reads tags; anything else keeps Czech, with a warning', async t => {
    const taken = [['cs', 'cs'], ['en', 'en'], ['EN', 'en'], ['en-GB', 'en'], ['en_GB', 'en'], ['de_DE.UTF-8', 'de'],
                   ['uk-UA', 'uk'], ['pl', 'pl'], ['sk', 'sk'], ['fr-CA', 'fr'], ['es-419', 'es']];
    const refused = ['pt_BR', '', 'e', 'english', 'en-', 'C.UTF-8', 'e1', '-en', 'cz'].map(given => [given, 'cs']);
    if (noConsole)
        t.diagnostic(`warnings not checked in ${browserName}: ${noConsole}`);
    for (const [given, tag] of [...taken, ...refused]) {
        const page = await openPage(browser, { query: `test&lang=${encodeURIComponent(given)}` });
        await checkSpeaks(page, tag, `lang=${given}`);
        const warned = page.warnings ? page.warnings.some(text => text.startsWith(`lang=${given}:`)) : null;
        const warns = page.warnings ? tag === 'cs' && given !== 'cs' : null;
        assert.deepEqual({ given, warned }, { given, warned: warns });
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    }
});

test('a browser in another language still shows the page in Czech', { skip: noEarlyScript }, async () => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
        Object.defineProperty(Navigator.prototype, 'language', { get: () => 'en-GB' });
        Object.defineProperty(Navigator.prototype, 'languages', { get: () => ['en-GB', 'de'] });
    });
    await page.setViewport({ width: 1028, height: 680 });
    await page.goto(`${fileOf('cs')}?test`);
    await page.waitForSelector('html[data-ready]');
    assert.equal(await page.evaluate(() => navigator.language), 'en-GB');
    await checkSpeaks(page, 'cs', 'navigator.language en-GB');
    await page.close();
});

// A file from a stick or an e-mail, double-clicked: it speaks its language
// with no query, and ?lang= still chooses; so does the hosted site's address.
test('each fdtd_slab.LL.html opens in its language; ?lang= still chooses, there and on the site', async () => {
    for (const tag of Object.keys(languages).filter(tag => tag !== 'cs')) {
        const page = await openPage(browser, { url: fileOf(tag) });
        await checkSpeaks(page, tag, `fdtd_slab.${tag}.html`);
        await page.close();
    }
    const cases = [['en', 'lang=cs', 'cs'], ['de', 'lang=en-US', 'en'], ['fr', 'lang=xx', 'fr']];
    for (const [file, query, tag] of cases) {
        const page = await openPage(browser, { url: fileOf(file), query: `test&${query}` });
        await checkSpeaks(page, tag, `fdtd_slab.${file}.html?${query}`);
        if (page.warnings)
            assert.equal(page.warnings.some(text => text.startsWith('lang=xx:')), query === 'lang=xx');
        await page.close();
    }
    const server = await serve(join(webDir, 'site'));
    try {
        for (const [query, tag] of [['test', 'cs'], ['test&lang=de', 'de']]) {
            const page = await openPage(browser, { url: server.url, query });
            await checkSpeaks(page, tag, `the site, ?${query}`);
            assert.deepEqual(page.scriptErrors, []);
            await page.close();
        }
    } finally {
        await server.close();
    }
});

// At every animation frame from the document's start, before the page's own
// scripts: whether the page is painted, and what its "Konec" button says.
function recordFrames() {
    window.fdtdFrames = [];
    const frame = () => {
        const button = document.getElementById('Button2');
        const body = document.body;
        fdtdFrames.push({ painted: body !== null && getComputedStyle(body).visibility === 'visible',
                          caption: button?.textContent ?? null, lang: document.documentElement.lang });
        if (!document.documentElement.hasAttribute('data-ready'))
            requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
}

test('no frame paints the Czech captions before the language asked for', { skip: noEarlyScript }, async () => {
    for (const [file, query, tag] of [['cs', 'lang=en', 'en'], ['en', 'lang=de', 'de'], ['de', '', 'de']]) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(recordFrames);
        await page.setViewport({ width: 1028, height: 680 });
        await page.goto(`${fileOf(file)}?test${query ? '&' + query : ''}`);
        await page.waitForSelector('html[data-ready]');
        const frames = await page.evaluate(() => fdtdFrames);
        const shown = frames.filter(frame => frame.painted && frame.caption !== null);
        const where = `fdtd_slab.${file}.html?${query}`;
        assert.ok(shown.length > 0, `${where}: no frame painted before the page was ready`);
        assert.deepEqual({ where, captions: [...new Set(shown.map(frame => frame.caption))], langs: [...new Set(shown.map(frame => frame.lang))] },
                         { where, captions: [languages[tag].captions.Button2], langs: [tag] });
        await page.close();
    }
});

// The page's own messages in each language: an error's box, its message the
// catalogue's translation of the module's English (Czech and English show it
// as it is), and what the page says once "Konec" has ended it.
test('the error\'s box and the end of the program speak each language', async () => {
    for (const tag of Object.keys(languages)) {
        const page = await openPage(browser, { query: `test&steps=50&lang=${tag}` });
        await page.evaluate(() => fdtdTest.plantFault('EField', 2000, '1e15'));
        await page.click('#Button1');
        await page.waitForSelector('#ErrorDialog[open]');
        const dialog = () => ({ title: document.getElementById('ErrorTitle').textContent,
                                message: document.getElementById('ErrorMessage').textContent,
                                ok: document.getElementById('ErrorOk').textContent });
        assert.deepEqual({ tag, ...await page.evaluate(dialog) },
                         { tag, title: languages[tag].title, message: translated(tag, 'Range check error'), ok: languages[tag].ok });
        await page.click('#ErrorOk');
        await page.click('#Button2');
        const ended = await page.evaluate(() => document.getElementById('Ended').checkVisibility() &&
                                                document.getElementById('Ended').textContent);
        assert.deepEqual({ tag, ended }, { tag, ended: languages[tag].ended });
        await page.close();
    }
});

test('without WebAssembly, or without JavaScript, the message speaks the page\'s language', { skip: noEarlyScript }, async t => {
    for (const [file, query, tag] of [['cs', 'lang=en', 'en'], ['de', '', 'de'], ['en', 'lang=fr', 'fr']]) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
        await page.goto(`${fileOf(file)}?${query}`);
        const shown = await page.waitForSelector('#NoWebAssembly', { visible: true });
        assert.deepEqual({ file, query, text: await shown.evaluate(element => element.textContent) },
                         { file, query, text: languages[tag].noWebAssembly });
        await page.close();
    }
    // Firefox's WebDriver BiDi (ESR 153) has no switch for scripts. Without
    // them only the file's own language can be shown.
    if (browserName !== 'chromium')
        return t.diagnostic(`without JavaScript: not checked in ${browserName}`);
    for (const tag of Object.keys(languages)) {
        const page = await browser.newPage();
        await page.setJavaScriptEnabled(false);
        await page.goto(fileOf(tag));
        const shown = await page.waitForSelector('main noscript p', { visible: true });
        assert.deepEqual({ tag, lang: await page.evaluate(() => document.documentElement.lang),
                           text: await shown.evaluate(element => element.textContent) },
                         { tag, lang: tag, text: languages[tag].noJavaScript });
        await page.close();
    }
});

// In the page: each caption's text against the box it is designed to fit,
// from the live layout: a button's inside its border, a group's caption
// inside the group's frame, a radio button's inside its label, which clips
// it. The room each text leaves to its box's nearest edge, negative where it
// reaches past it, and to its right edge, where a longer text goes, in CSS
// pixels of the design (the designed layout is scaled as a whole).
function captionOverflows() {
    const form = document.getElementById('Form1');
    const scale = form.getBoundingClientRect().width / form.offsetWidth;
    const textBox = element => {
        const range = document.createRange();
        range.selectNodeContents(element);
        return range.getBoundingClientRect();
    };
    const inside = (element, box) => {
        const style = getComputedStyle(element);
        const border = side => parseFloat(style[`border${side}Width`]) * scale;
        return { left: box.left + border('Left'), right: box.right - border('Right'),
                 top: box.top + border('Top'), bottom: box.bottom - border('Bottom') };
    };
    const captions = [
        ...[...form.querySelectorAll(':scope > button')].map(button => ({ name: button.id, text: button, box: inside(button, button.getBoundingClientRect()) })),
        // A group's caption lies over the top of its frame, which the
        // designed layout draws as the group's ::before.
        ...[...form.querySelectorAll('fieldset')].map(group => {
            const designedFrame = getComputedStyle(group, '::before');
            const frame = designedFrame.content === 'none' ? getComputedStyle(group) : designedFrame;
            const box = group.getBoundingClientRect();
            return { name: group.id, text: group.querySelector(':scope > legend'),
                     box: { left: box.left + parseFloat(frame.borderLeftWidth) * scale, top: -Infinity,
                            right: box.right - parseFloat(frame.borderRightWidth) * scale, bottom: Infinity } };
        }),
        // A label begins where its text does.
        ...[...form.querySelectorAll('label')].map(label => {
            const box = label.getBoundingClientRect();
            return { name: label.htmlFor, text: label, box: { top: box.top, right: box.right, bottom: box.bottom, left: -Infinity } };
        }),
    ];
    return captions.map(({ name, text, box }) => {
        const drawn = textBox(text);
        const end = box.right - drawn.right;
        const room = Math.min(drawn.left - box.left, end, drawn.top - box.top, box.bottom - drawn.bottom);
        return { name, caption: text.textContent, room: room / scale, end: end / scale };
    });
}

// Untranslated catalogues fall back to Czech, and so pass as Czech does. A
// fraction of a pixel is the rounding of scaled boxes. The narrow layout as
// narrow as a small phone's, where its groups' captions have least room;
// WebKit's MiniBrowser keeps its window's viewport 447 px wide at least.
const Rounding = 0.5;  // CSS px
const layouts = [
    { layout: 'designed', viewport: { width: 1028, height: 680 } },
    { layout: 'narrow', viewport: { width: browserName === 'webkit' ? 480 : 360, height: 640 } },
];
test('every caption fits its designed box in every language, in both layouts', async () => {
    const tooWide = [];
    for (const { layout, viewport } of layouts) {
        for (const tag of Object.keys(languages)) {
            const page = await openPage(browser, { query: `test&lang=${tag}`, viewport });
            assert.equal(await page.evaluate(() => document.documentElement.dataset.layout), layout);
            const measured = await page.evaluate(captionOverflows);
            const tightest = measured.filter(caption => !caption.name.startsWith('RadioButton'))
                .reduce((a, b) => (b.end < a.end ? b : a));
            console.log(`${browserName} ${layout} ${tag}: ${measured.length} captions, of the translated the tightest ` +
                        `${tightest.name} "${tightest.caption}" with ${tightest.end.toFixed(1)} px to spare at its right`);
            tooWide.push(...measured.filter(caption => caption.room < -Rounding)
                .map(({ name, caption, room }) => ({ layout, tag, name, caption, over: Number((-room).toFixed(1)) })));
            await page.close();
        }
    }
    for (const caption of tooWide)
        console.log(`${browserName}: too wide in the ${caption.layout} layout, ${caption.tag}: ${caption.name} ` +
                    `"${caption.caption}" by ${caption.over} px`);
    assert.deepEqual(tooWide, []);
});
