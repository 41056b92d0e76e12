// The page as a hosted app (the build's site/), served from a folder of a web
// server on 127.0.0.1: installable, opening and running offline after one
// visit, and taking up a newer build of the site.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { FaceColour, browserName, design, launch, openPage, webDir } from './browser.mjs';
import { decodePng } from './png.mjs';
import { serve } from './server.mjs';

const siteDir = join(webDir, 'site');
const sources = fileURLToPath(new URL('../../', import.meta.url));

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The app opened from the server, once its worker has taken control: then
// its files are in the worker's cache.
async function visit(url) {
    const page = await openPage(browser, { url, query: 'test&steps=300' });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    return page;
}

async function shortRun(page) {
    await page.click('#Button1');
    await page.waitForFunction(() => fdtdTest.runsInProgress() === 0 && fdtdTest.stepsDone() === 300,
                               { timeout: 60000, polling: 100 });
}

const cacheNames = page => page.evaluate(() => caches.keys());

test('the app is installable: its manifest parses, Chromium finds no fault, the icons are what it says',
     { skip: browserName !== 'chromium' && "the installability check is Chromium's" }, async () => {
    const server = await serve(siteDir);
    try {
        const page = await visit(server.url);
        const protocol = await page.createCDPSession();
        const { installabilityErrors } = await protocol.send('Page.getInstallabilityErrors');
        const { url, errors, data } = await protocol.send('Page.getAppManifest');
        console.log(`${browserName}: ${installabilityErrors.length} installability errors, ${errors.length} manifest errors`);
        assert.deepEqual(installabilityErrors, []);
        assert.deepEqual({ url, errors }, { url: `${server.url}manifest.webmanifest`, errors: [] });

        const manifest = JSON.parse(data);
        assert.deepEqual(
            { name: manifest.name, lang: manifest.lang, display: manifest.display, start: manifest.start_url, scope: manifest.scope,
              colours: [manifest.theme_color, manifest.background_color] },
            { name: (await design()).title, lang: 'cs', display: 'standalone', start: './', scope: './',
              colours: [FaceColour, FaceColour] });
        for (const icon of manifest.icons) {
            const png = decodePng(readFileSync(join(siteDir, icon.src)));
            assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
            // A maskable icon is cut to the platform's shape: it must be opaque to its edges.
            if (icon.purpose === 'maskable')
                assert.equal(png.rgba[3], 255, `${icon.src}: its corner's opacity`);
        }
        assert.deepEqual(manifest.icons.map(icon => icon.sizes).sort(), ['192x192', '512x512', '512x512']);
        assert.ok(manifest.icons.some(icon => icon.purpose === 'maskable'));

        // Nothing asked for beyond the app's own files, and all of them there.
        const files = new Set(['', 'sw.js', 'manifest.webmanifest', ...manifest.icons.map(icon => icon.src), 'index.html']);
        const outside = server.requests.filter(path => !files.has(path.replace(/^\/app\//, '')));
        assert.deepEqual({ outside, notFound: server.notFound }, { outside: [], notFound: [] });
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    } finally {
        await server.close();
    }
});

test('after one visit the app opens and runs with the server gone and the network off', async () => {
    const server = await serve(siteDir);
    let page;
    try {
        page = await visit(server.url);
    } finally {
        await server.close();
    }
    if (browserName === 'chromium')
        await page.setOfflineMode(true);
    await page.reload();
    await page.waitForSelector('html[data-ready]');
    await shortRun(page);
    console.log(`${browserName} offline: the page reloaded and ran ${await page.evaluate(() => fdtdTest.stepsDone())} steps`);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    assert.deepEqual(page.scriptErrors, []);
    await page.close();
});

// The site rebuilt by the build's own script with one line more in the page:
// a new page, so a new worker with a newly named cache.
test('a rebuilt site is taken up at the next visit, and the earlier build\'s cache is deleted', async () => {
    const work = mkdtempSync(join(tmpdir(), 'fdtd-site-'));
    const site = join(work, 'site');
    cpSync(siteDir, site, { recursive: true });
    const server = await serve(site);
    try {
        const page = await visit(server.url);
        const first = await cacheNames(page);
        assert.equal(first.length, 1);

        const template = join(work, 'page.html');
        writeFileSync(template, readFileSync(join(sources, 'web/page.html'), 'utf8')
            .replace('<head>', '<head>\n<meta name="fdtd-build" content="rebuilt">'));
        execFileSync(process.execPath, [
            join(sources, 'web/assemble.mjs'), join(webDir, 'fdtd_design_json.js'), join(webDir, 'fdtd_core.js'),
            join(webDir, 'fdtd_core.wasm'), template, join(sources, 'web/page.css'), join(sources, 'web/page/main.mjs'),
            join(sources, 'packaging/fdtd_slab.svg'),
            join(work, 'fdtd_slab.html'), site,
        ], { stdio: ['ignore', 'inherit', 'inherit'] });

        // The visit after publishing is served from the cache, and the
        // browser finds the new worker on the way: it takes over.
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        await page.waitForFunction(async names => {
            const now = await caches.keys();
            return now.length === 1 && !names.includes(now[0]);
        }, { timeout: 60000, polling: 100 }, first);
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        assert.equal(await page.$eval('meta[name=fdtd-build]', meta => meta.content), 'rebuilt');
        const second = await cacheNames(page);
        console.log(`${browserName} rebuilt: caches ${JSON.stringify(first)} then ${JSON.stringify(second)}`);
        assert.notDeepEqual(second, first);
        assert.equal(second.length, 1);
        await shortRun(page);
        assert.deepEqual(page.scriptErrors, []);
        await page.close();
    } finally {
        await server.close();
        rmSync(work, { recursive: true, force: true });
    }
});
