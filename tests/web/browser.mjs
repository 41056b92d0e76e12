// Opens the page in Debian's Chromium or Firefox ESR (FDTD_BROWSER), headless,
// through puppeteer-core, or in WebKit's MiniBrowser (webkit.mjs), and reads what the tests compare it with: the design
// from the module, and the picture of the desktop's double path.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchWebKit } from './webkit.mjs';

export const browserName = process.env.FDTD_BROWSER ?? 'chromium';
export const webDir = process.env.FDTD_WEB_DIR ?? 'build-web';
export const pageUrl = pathToFileURL(join(webDir, 'fdtd_slab.html')).href;

// The browser with a profile of its own, and nothing of its own on the network
// (Chromium otherwise looks for updates, sync and the like).
export async function launch() {
    if (browserName === 'webkit')
        return launchWebKit();
    const profile = mkdtempSync(join(tmpdir(), 'fdtd-web-'));
    const options = browserName === 'firefox'
        ? { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', userDataDir: profile,
            extraPrefsFirefox: { 'network.captive-portal-service.enabled': false, 'app.update.enabled': false } }
        : { executablePath: '/usr/bin/chromium', userDataDir: profile,
            args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                   '--disable-sync', '--no-first-run'] };
    // A loaded machine can take more than puppeteer's 30 s to start a browser.
    const browser = await puppeteer.launch({ headless: true, timeout: 120000, ...options });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// Why this engine cannot show a viewport as asked, or false: Firefox has no
// touch emulation, and WebKit's WebDriver sets neither touch nor a pixel ratio.
export function viewportUnavailable({ deviceScaleFactor = 1, hasTouch = false }) {
    if (hasTouch && browserName !== 'chromium')
        return 'touch is emulated in Chromium only';
    if (deviceScaleFactor !== 1 && browserName === 'webkit')
        return 'WebKit\'s WebDriver sets no pixel ratio';
    return false;
}

// The page's own pace for its runs, in steps a second while the picture
// changes (DesignStepsPerSecond in run/run_pace.h).
export const DesignStepsPerSecond = 2000;
// That pace, as openPage's stepsPerSecond: the address names none.
export const DesignPace = null;

// A new tab with the page open and its module ready. `query` is appended to
// the address (test, steps=N); the page's file unless `url` says otherwise.
// Its runs go as fast as the machine allows (steps-per-second=0), so that
// whole runs stay short, unless `stepsPerSecond` gives another pace, or
// DesignPace. The page's script errors and console warnings are noted
// (scriptErrors, warnings), but in WebKit, whose WebDriver sees no console.
export async function openPage(browser, { url = pageUrl, query = 'test', stepsPerSecond = 0,
                                          viewport = { width: 1028, height: 680 } } = {}) {
    const page = await browser.newPage();
    if (browserName !== 'webkit') {
        const errors = [], warnings = [];
        page.on('pageerror', error => errors.push(error.message));
        page.on('console', message => message.type() === 'warn' && warnings.push(message.text()));
        page.scriptErrors = errors;
        page.warnings = warnings;
    }
    await page.setViewport(viewport);
    const pace = stepsPerSecond === DesignPace ? '' : `steps-per-second=${encodeURIComponent(stepsPerSecond)}`;
    const search = [query, pace].filter(Boolean);
    await page.goto(`${url}${search.length ? '?' + search.join('&') : ''}`);
    await page.waitForSelector('html[data-ready]');
    return page;
}

// Hides the page as a person would, and resolves to what shows it again:
// another tab brought to the front, or in WebKit, whose WebDriver opens pages
// as windows, its window minimized.
export async function hidePage(browser, page) {
    if (browserName === 'webkit')
        return page.minimize();
    const other = await browser.newPage();
    await other.bringToFront();
    return async () => {
        await other.close();
        await page.bringToFront();
    };
}

// Resolves when no run is in progress and the picture on the canvas is the
// module's newest.
export async function idle(page, timeoutMs = 300000) {
    await page.waitForFunction(
        () => fdtdTest.runsInProgress() === 0 && fdtdTest.shownVersion() === fdtdTest.pictureVersion(),
        { timeout: timeoutMs, polling: 100 });
}

// What the canvas holds: bytes R, G, B, A, row by row.
export async function canvasPixels(page) {
    const base64 = await page.evaluate(() => {
        const canvas = document.getElementById('Image1');
        const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(text);
    });
    return Buffer.from(base64, 'base64');
}

// The desktop's double path after the given "Start"s, each "p,c,t:steps".
export function referencePicture(...runs) {
    return execFileSync(process.env.FDTD_REFERENCE_PICTURE, runs, { maxBuffer: 16 << 20, stdio: ['ignore', 'pipe', 'inherit'] });
}

// The design as the page's build reads it (web/design_json.cpp).
export async function design() {
    return JSON.parse(execFileSync(process.execPath, [join(webDir, 'fdtd_design_json.js')], { encoding: 'utf8' }));
}

// The picture's size and the window's face, restated from the design
// (design/window_design.h) on purpose: the tests check that the page has them.
export const PictureWidth = 1017, PictureHeight = 601, FaceColour = '#f0f0f0';

// Where two pictures of RGBA bytes differ: the count and the first pixel.
export function pictureDifference(actual, expected) {
    let count = 0, first = null;
    for (let i = 0; i < expected.length; i += 4) {
        if (actual.readUInt32LE(i) !== expected.readUInt32LE(i)) {
            if (count++ === 0)
                first = { x: (i / 4) % PictureWidth, y: Math.floor(i / 4 / PictureWidth) };
        }
    }
    return { count, first };
}

// How long the page's tasks take during a run: the gaps between two beats of a
// task set again and again bound them from above, as a click would wait that
// long; a gap holds a slice of steps, a frame and whatever else the browser did
// between two beats. The beats follow timers of no delay, not messages: a
// steady stream of messages would itself crowd out Firefox's frames. The page takes slices of 8 ms. A machine with both cores
// busy stretches some of them many times over, so 19 gaps in 20, not every
// one, must stay within UsualGap, and the longest within LongestGap; a run
// taken in slices of a fixed number of steps, or in one piece, fails both.
export const UsualGap = 50, LongestGap = 1000;  // ms

// Starts the beats in the page; they stop when no run is left.
export async function watchTasks(page) {
    await page.evaluate(() => {
        window.gaps = [];
        let last = performance.now();
        const beat = () => {
            const now = performance.now();
            gaps.push(now - last);
            last = now;
            if (fdtdTest.runsInProgress() > 0)
                setTimeout(beat);
        };
        setTimeout(beat);
    });
}

// The gaps seen since watchTasks: how many, the 95th percentile and the longest.
export async function taskGaps(page) {
    const gaps = (await page.evaluate(() => gaps)).sort((a, b) => a - b);
    return { count: gaps.length, usual: gaps[Math.floor(0.95 * (gaps.length - 1))], longest: gaps.at(-1) };
}
