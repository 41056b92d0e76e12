// WebKit, the engine of Safari and of every browser on iPhone and iPad, for the
// page's tests: Debian's MiniBrowser on an Xvfb of its own, driven through
// WebKitWebDriver, which speaks classic WebDriver only. What the suites ask of
// puppeteer's Browser and Page, built on selenium-webdriver. WebDriver has no
// touch, no pixel ratio, no script before the page's own and no view of the
// network; the suites skip what needs them.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createServer } from 'node:net';
import { Builder, Key, Origin } from 'selenium-webdriver';

export const MiniBrowser = process.env.FDTD_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// A program that ends with the test's process, however that ends: a shell
// holds it and stops it once its standard input closes.
function companion(command, args, stdio, env = process.env) {
    const shell = spawn('sh', ['-c', '"$@" & child=$!; cat >/dev/null; kill $child; wait $child 2>/dev/null', 'sh', command, ...args],
                        { stdio: ['pipe', ...stdio], env });
    return {
        process: shell,
        stop: async () => {
            if (shell.exitCode === null && shell.signalCode === null) {
                const exited = once(shell, 'exit');
                shell.stdin.end();
                await exited;
            }
        },
    };
}

async function freePort() {
    const server = createServer();
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    const { port } = server.address();
    await new Promise(resolve => server.close(resolve));
    return port;
}

// A loaded machine takes seconds to start each of them.
async function waitForDriver(url, timeoutMs = 120000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        try {
            if ((await (await fetch(`${url}/status`)).json()).value.ready)
                return;
        } catch (error) {
            if (Date.now() > deadline)
                throw new Error(`WebKitWebDriver did not answer at ${url}: ${error.message}`);
        }
        await new Promise(resolve => setTimeout(resolve, 100));
    }
}

// puppeteer's names of keys, as WebDriver's ('ArrowRight' is Key.ARROW_RIGHT).
const keyOf = name => name.length === 1 ? name : Key[name.replace(/([a-z])([A-Z])/g, '$1_$2').toUpperCase()];

// Script errors from the moment the listener is in, noted in the page and
// handed over with the result of each script the test runs there.
const listenForErrors = `
    if (!window.fdtdScriptErrors) {
        window.fdtdScriptErrors = [];
        addEventListener('error', event => fdtdScriptErrors.push(event.message));
        addEventListener('unhandledrejection', event => fdtdScriptErrors.push(String(event.reason)));
    }`;

class Page {
    #browser;
    #handle;
    scriptErrors = [];

    constructor(browser, handle) {
        this.#browser = browser;
        this.#handle = handle;
        this.keyboard = {
            down: key => this.#actions(actions => actions.keyDown(keyOf(key))),
            up: key => this.#actions(actions => actions.keyUp(keyOf(key))),
            press: key => this.#actions(actions => actions.keyDown(keyOf(key)).keyUp(keyOf(key))),
        };
        this.mouse = {
            click: (x, y) => this.#actions(actions =>
                actions.move({ origin: Origin.VIEWPORT, x: Math.round(x), y: Math.round(y), duration: 0 }).click()),
        };
    }

    async #driver() {
        return this.#browser.use(this.#handle);
    }

    async #actions(build) {
        const driver = await this.#driver();
        await build(driver.actions()).perform();
    }

    // `body` runs as the body of an async function of `args`; what it
    // returns comes back, and what it throws is thrown here.
    async #script(body, args) {
        const driver = await this.#driver();
        const { value, thrown, errors } = await driver.executeAsyncScript(`
            const done = arguments[arguments.length - 1];
            ${listenForErrors}
            (async args => { ${body} })([...arguments].slice(0, -1)).then(
                value => done({ value, errors: fdtdScriptErrors.splice(0) }),
                error => done({ thrown: [error, error?.stack].join(' at '), errors: fdtdScriptErrors.splice(0) }));`,
            ...args);
        this.scriptErrors.push(...errors);
        if (thrown !== undefined)
            throw new Error(thrown);
        return value;
    }

    // A function with its arguments, or the text of a script.
    evaluate(script, ...args) {
        return this.#script(typeof script === 'function' ? `return (${script})(...args);` : script, args);
    }

    async $eval(selector, fn, ...args) {
        return this.#script(`
            const element = document.querySelector(args[0]);
            if (element === null)
                throw new Error('no element matches ' + args[0]);
            return (${fn})(element, ...args.slice(1));`, [selector, ...args]);
    }

    // Polled in the page, at each animation frame or every `polling` ms.
    waitForFunction(fn, { timeout = 30000, polling = 'raf' } = {}, ...args) {
        return this.#script(`
            const [timeout, polling, ...rest] = args;
            const predicate = ${fn};
            const give = () => new Promise(resolve => polling === 'raf' ? requestAnimationFrame(resolve) : setTimeout(resolve, polling));
            const started = performance.now();
            for (;;) {
                const value = await predicate(...rest);
                if (value)
                    return value;
                if (performance.now() - started > timeout)
                    throw new Error('waited ' + timeout + ' ms for ' + predicate);
                await give();
            }`, [timeout, polling, ...args]);
    }

    async waitForSelector(selector, { visible = false, timeout = 30000 } = {}) {
        await this.waitForFunction((selector, visible) => {
            const element = document.querySelector(selector);
            return element !== null && (!visible || element.checkVisibility());
        }, { timeout, polling: 100 }, selector, visible);
    }

    focus(selector) {
        return this.evaluate(selector => document.querySelector(selector).focus(), selector);
    }

    // As puppeteer: scrolled into view, pressed at its centre or at `offset`
    // from its top left corner.
    async click(selector, { offset } = {}) {
        const { x, y } = await this.evaluate((selector, offset) => {
            const element = document.querySelector(selector);
            element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
            const box = element.getBoundingClientRect();
            return offset ? { x: box.left + offset.x, y: box.top + offset.y }
                          : { x: box.left + box.width / 2, y: box.top + box.height / 2 };
        }, selector, offset ?? null);
        await this.mouse.click(x, y);
    }

    async goto(url) {
        await (await this.#driver()).get(url);
        await this.evaluate(() => {});
    }

    async reload() {
        await (await this.#driver()).navigate().refresh();
        await this.evaluate(() => {});
    }

    // The window sized so that its viewport has the size asked for.
    async setViewport({ width, height, deviceScaleFactor = 1, hasTouch = false }) {
        if (deviceScaleFactor !== 1 || hasTouch)
            throw new Error('WebKit\'s WebDriver sets neither a pixel ratio nor touch');
        const window = (await this.#driver()).manage().window();
        const inner = () => this.evaluate(() => ({ width: innerWidth, height: innerHeight }));
        for (let attempt = 0; attempt < 5; ++attempt) {
            const rect = await window.getRect();
            const before = await inner();
            if (before.width === width && before.height === height)
                return;
            await window.setRect({ width: rect.width + width - before.width, height: rect.height + height - before.height });
            // The page learns its new size some time after the window has it:
            // on a loaded machine, later than the driver's answer.
            for (const waited = Date.now(); Date.now() - waited < 2000;) {
                const after = await inner();
                if (after.width !== before.width || after.height !== before.height)
                    break;
                await new Promise(resolve => setTimeout(resolve, 20));
            }
        }
        throw new Error(`the viewport cannot be made ${width} x ${height}`);
    }

    // The viewport as it is on screen, once the page's last changes (a scroll,
    // a picture put) have been rendered: WebKit's driver may otherwise take the
    // frame before them.
    async screenshot(options = {}) {
        if (options.clip)
            throw new Error('WebKit\'s WebDriver takes the whole viewport only');
        await this.evaluate(() => new Promise(shown => requestAnimationFrame(() => requestAnimationFrame(shown))));
        return Buffer.from(await (await this.#driver()).takeScreenshot(), 'base64');
    }

    // Minimized, the page is hidden; given its size again, shown.
    async minimize() {
        const window = (await this.#driver()).manage().window();
        const { width, height } = await window.getRect();
        await window.minimize();
        return async () => (await this.#driver()).manage().window().setRect({ width, height });
    }

    async close() {
        await (await this.#driver()).close();
        this.#browser.closed(this.#handle);
    }
}

// The Xvfb screen holds the largest viewport the suites ask for (1920 x 1080)
// with the browser's tool bar. Xvfb tells of each display number in use that
// it passes over, so what it says is shown only if it does not start.
// `environment` is added to the browser's (WEBKIT_DISABLE_COMPOSITING_MODE=1,
// for one).
export async function launchWebKit({ environment = {} } = {}) {
    const xvfb = companion('Xvfb', ['-displayfd', '3', '-screen', '0', '2560x1600x24', '-nolisten', 'tcp'], ['ignore', 'pipe', 'pipe']);
    let said = '';
    xvfb.process.stderr.on('data', text => { said += text; });
    let driverProcess, driver;
    try {
        const [line] = await Promise.race([
            once(xvfb.process.stdio[3], 'data'),
            once(xvfb.process, 'exit').then(() => { throw new Error(`Xvfb did not start: ${said}`); }),
        ]);
        const display = `:${line.toString().trim()}`;
        const port = await freePort();
        driverProcess = companion('WebKitWebDriver', [`--port=${port}`], ['ignore', 'inherit'],
                                  { ...process.env, ...environment, DISPLAY: display });
        const url = `http://127.0.0.1:${port}`;
        await waitForDriver(url);
        driver = await new Builder().usingServer(url).withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: MiniBrowser, args: ['--automation'] },
        }).build();
        // Waits are bounded in the page; a script may take as long as they do.
        await driver.manage().setTimeouts({ script: 3600000 });
    } catch (error) {
        await driver?.quit().catch(() => {});
        await driverProcess?.stop();
        await xvfb.stop();
        throw error;
    }
    const home = await driver.getWindowHandle();
    let current = home;
    const browser = {
        use: async handle => {
            if (handle !== current) {
                await driver.switchTo().window(handle);
                current = handle;
            }
            return driver;
        },
        closed: handle => {
            if (handle === current)
                current = null;
        },
    };
    return {
        async newPage() {
            await browser.use(home);
            await driver.switchTo().newWindow('window');
            current = await driver.getWindowHandle();
            return new Page(browser, current);
        },
        async close() {
            try {
                await driver.quit();
            } finally {
                await driverProcess.stop();
                await xvfb.stop();
            }
        },
    };
}
