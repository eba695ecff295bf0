// engine-webkit.mjs - the site tests' driver (engines.mjs) for WebKitGTK's
// MiniBrowser, through Debian's WebKitWebDriver over plain W3C WebDriver
// HTTP, on an Xvfb display of its own (the browser is a window) with a
// PulseAudio null sink as its sound device. Each tab is a session of its
// own: a browser with its own storage.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';
import {setTimeout as sleep} from 'node:timers/promises';
import {startPulseAudio, startXvfb, startedOnceMore} from './displays.mjs';
import {Tab, evaluation} from './tab.mjs';

export const capabilities = new Set(['multi-touch', 'audio', 'storage', 'offline']);
export const lacks = {
    'touch': 'WebKitWebDriver sends touch actions as mouse events; scripted touches are no gesture',
    'problems': 'plain WebDriver reports no script errors of the page',
    'webgl1': "WebKitGTK's browser has no switch for WebGL 2 alone (MiniBrowser --features=help)",
    'locale': "WebKitGTK's language is the C library's locale, which Debian generates only when asked (locale-gen)",
};

export const miniBrowser =
    process.env.PEDIMORA_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

async function freePort() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const {port} = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// How long a WebDriver call may take before it is given up, named. A read
// of the page or an action answers within a second even on a busy 2-core
// machine; a page load is given the browser's own page-load time; a new
// session, 1.2 to 1.6 s on a busy 2-core machine, is given 20 s: one that
// takes longer will not come (WebKitWebDriver waits for ever on a browser
// that could not open its display).
const deadlines = {call: 40_000, script: 30_000, pageLoad: 120_000, load: 130_000, session: 20_000};

class WebDriver {
    constructor(base) {
        this.base = base;
    }

    async call(method, route, body, deadline = deadlines.call) {
        let response;
        try {
            response = await fetch(`${this.base}${route}`, {
                method, headers: {'content-type': 'application/json'},
                body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(deadline),
            });
        } catch (error) {
            const why = error.name === 'TimeoutError' ? `no answer within ${deadline} ms` : error.cause?.message ?? error;
            throw new Error(`webkit: ${method} ${route}: ${why}`);
        }
        const {value} = await response.json();
        if (!response.ok) throw new Error(`webkit: ${method} ${route}: ${value?.error}: ${value?.message}`);
        return value;
    }
}

class WebKitTab extends Tab {
    constructor(driver, session) {
        super('webkit');
        Object.assign(this, {driver, session});
    }

    call(method, route, body) {
        return this.driver.call(method, `/session/${this.session}${route}`, body);
    }

    async evaluate(fn, arg) {
        const value = await this.call('POST', '/execute/async', {
            script: `const done = arguments[arguments.length - 1];
                ${evaluation(fn, arg)}.then(done, (error) => done({error: String(error)}));`,
            args: [],
        });
        if (typeof value !== 'string') throw new Error(`webkit: ${value.error}`);
        return JSON.parse(value);
    }

    async screenshot() {
        return Buffer.from(await this.call('GET', '/screenshot'), 'base64');
    }

    tap(at) {
        return this.mouseActions([{type: 'pointerMove', ...at}, {type: 'pointerDown'}, {type: 'pointerUp'}]);
    }

    // Scripted TouchEvents, the events an iPhone sends, on the element
    // under the first place of each finger: WebKitGTK makes no touches of
    // its own under WebDriver. Untrusted, they are no gesture.
    touch(type, id, at) {
        return this.evaluate(({type, id, at}) => {
            const fingers = window.pedimoraScriptedFingers ??= new Map();
            const finger = fingers.get(id) ?? {target: document.elementFromPoint(at.x, at.y)};
            Object.assign(finger, at ?? {});
            if (type === 'end') fingers.delete(id);
            else fingers.set(id, finger);
            const touchOf = (which, {target, x, y}) => document.createTouch(window, target, which, x, y, x, y);
            const list = (entries) => document.createTouchList(...entries.map(([which, f]) => touchOf(which, f)));
            const all = [...fingers].filter(([, f]) => f.target === finger.target);
            finger.target.dispatchEvent(new TouchEvent(`touch${type}`, {
                bubbles: true, cancelable: true, touches: list([...fingers]), targetTouches: list(all),
                changedTouches: list([[id, finger]]),
            }));
        }, {type, id, at});
    }

    mouse(type, at) {
        const moved = at ? [{type: 'pointerMove', ...at}] : [];
        const pressed = {down: [{type: 'pointerDown'}], up: [{type: 'pointerUp'}], move: []}[type];
        return this.mouseActions([...moved, ...pressed]);
    }

    // WebDriver wants whole pixels; button 0 is the main one. The pointer
    // stays where it was between calls.
    mouseActions(steps) {
        const actions = steps.map(({type, x, y}) => (type === 'pointerMove'
            ? {type, x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0}
            : {type, button: 0}));
        return this.call('POST', '/actions',
            {actions: [{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions}]});
    }

    goto(url) {
        return this.driver.call('POST', `/session/${this.session}/url`, {url}, deadlines.load);
    }

    reload() {
        return this.driver.call('POST', `/session/${this.session}/refresh`, {}, deadlines.load);
    }

    problems() {
        return [];
    }

    async tabs() {
        return (await this.call('GET', '/window/handles')).length;
    }

    close() {
        return this.call('DELETE', '');
    }
}

// WebKitWebDriver on a display and a sound device of its own: {driver,
// stop(), said()}, said() being what the driver and its browsers last wrote
// on standard error ("cannot open display", say).
async function startDriver(locale) {
    const display = await startXvfb();
    const sound = await startPulseAudio().catch(async (error) => {
        await display.stop();
        throw error;
    });
    const port = await freePort();
    // WebKitGTK takes the page's language from the C library's locale, and
    // gives en-US for one the machine has not generated (see lacks).
    const language = locale ? `${locale.replace('-', '_')}.UTF-8` : 'en_US.UTF-8';
    const child = spawn('WebKitWebDriver', [`--port=${port}`], {
        stdio: ['ignore', 'ignore', 'pipe'],
        env: {...process.env, DISPLAY: display.display, PULSE_SERVER: sound.server, LANG: language},
    });
    let said = '';
    child.stderr.on('data', (data) => {
        process.stderr.write(data);
        said = (said + data).slice(-2000);
    });
    const exited = new Promise((resolve) => child.once('exit', resolve));
    const driver = new WebDriver(`http://127.0.0.1:${port}`);
    const stop = async () => {
        if (child.exitCode === null && child.signalCode === null) {
            process.kill(child.pid, 'SIGTERM');
            await exited;
        }
        await sound.stop();
        await display.stop();
    };
    for (const end = Date.now() + 30_000; ;) {
        if (await driver.call('GET', '/status', undefined, 5000).then(() => true, () => false)) break;
        if (Date.now() > end || child.exitCode !== null) {
            await stop();
            throw new Error(`webkit: WebKitWebDriver did not answer on ${display.display}: ${said.trim()}`);
        }
        await sleep(100);
    }
    return {driver, stop, said: () => said.trim()};
}

async function newSession(driver, binary) {
    const {sessionId} = await driver.call('POST', '/session', {capabilities: {alwaysMatch: {
        'webkitgtk:browserOptions': {binary, args: ['--automation']},
        'timeouts': {script: deadlines.script, pageLoad: deadlines.pageLoad},
    }}}, deadlines.session);
    return sessionId;
}

// A browser that does not come up is named, and its display, sound device
// and driver started again, once. `binary` is the browser's program.
export async function launch({locale, binary = miniBrowser} = {}) {
    let running = await startedOnceMore('webkit: WebKitWebDriver', () => startDriver(locale));
    const session = async () => {
        try {
            return await newSession(running.driver, binary);
        } catch (error) {
            console.error(`${error.message} (${running.said() || 'it said nothing'}): starting its display and ` +
                'driver again');
            await running.stop();
            running = await startDriver(locale);
            return newSession(running.driver, binary).catch((again) => {
                throw new Error(`${again.message}, twice (${running.said() || 'it said nothing'})`);
            });
        }
    };
    return {
        name: 'webkit', capabilities, lacks,
        // WebKitGTK has no device pixel ratio to set: the same device
        // pixels come as a window `scale` times larger at one to one.
        async open(url, {width, height, scale = 1}) {
            const sessionId = await session();  // on a driver started again, maybe
            const tab = new WebKitTab(running.driver, sessionId);
            const wanted = {width: width * scale, height: height * scale};
            await tab.call('POST', '/window/rect', wanted);
            const inner = await tab.evaluate(() => ({width: window.outerWidth - window.innerWidth,
                height: window.outerHeight - window.innerHeight}));
            await tab.call('POST', '/window/rect',
                {width: wanted.width + inner.width, height: wanted.height + inner.height});
            await tab.goto(url);
            return tab;
        },
        close: () => running.stop(),
    };
}
