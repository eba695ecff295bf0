// engine-gecko.mjs - the site tests' driver (engines.mjs) for Debian's
// firefox-esr, through puppeteer-core over WebDriver BiDi, headless on an
// Xvfb display of its own (Firefox has no WebGL without one) with a
// PulseAudio null sink as its sound device (without one Web Audio never
// runs).
import puppeteer from 'puppeteer-core';
import {startPulseAudio, startXvfb, startedOnceMore} from './displays.mjs';
import {PageTab, evaluation} from './tab.mjs';

export const capabilities = new Set(
    ['touch', 'multi-touch', 'audio', 'storage', 'offline', 'problems', 'locale', 'webgl1']);
export const lacks = {};

const firefox = process.env.PEDIMORA_FIREFOX ?? '/usr/bin/firefox-esr';

class GeckoTab extends PageTab {
    constructor(browser, context, page) {
        super('gecko', page);
        Object.assign(this, {browser, context, fingers: new Map()});
    }

    // BiDi's own script.evaluate, for puppeteer's evaluate() runs every
    // script as a user activation, which would let held sound start.
    async evaluate(fn, arg) {
        const {result} = await this.browser.connection.send('script.evaluate', {
            expression: evaluation(fn, arg), target: {context: this.page.mainFrame()._id}, awaitPromise: true,
            userActivation: false, resultOwnership: 'none',
        });
        if (result.type === 'exception') throw new Error(`gecko: ${result.exceptionDetails.text}`);
        return JSON.parse(result.result.value);
    }

    tap(at) {
        return this.page.touchscreen.tap(at.x, at.y);
    }

    async touch(type, id, at) {
        if (type === 'start') {
            this.fingers.set(id, await this.page.touchscreen.touchStart(at.x, at.y));
        } else if (type === 'move') {
            await this.fingers.get(id).move(at.x, at.y);
        } else {
            await this.fingers.get(id).end();
            this.fingers.delete(id);
        }
    }

    async tabs() {
        return (await this.context.pages()).length;
    }

    close() {
        return this.context.close();
    }
}

// The browser's own rules, as on a first visit: puppeteer lets pages open
// tabs as they like unless told otherwise. A protocol call that has not
// answered in 60 s will not: a read of the page answers within a second on
// a busy 2-core machine.
async function startBrowser({locale, webgl1}) {
    const display = await startXvfb();
    const sound = await startPulseAudio().catch(async (error) => {
        await display.stop();
        throw error;
    });
    const stop = async () => {
        await sound.stop();
        await display.stop();
    };
    try {
        const browser = await puppeteer.launch({
            browser: 'firefox', executablePath: firefox, headless: true, timeout: 60_000, protocolTimeout: 60_000,
            env: {...process.env, DISPLAY: display.display, PULSE_SERVER: sound.server},
            extraPrefsFirefox: {
                'dom.disable_open_during_load': true,
                ...(webgl1 ? {'webgl.enable-webgl2': false} : {}),
                ...(locale ? {'intl.accept_languages': locale, 'intl.locale.requested': locale} : {}),
            },
        });
        return {browser, stop};
    } catch (error) {
        await stop();
        throw error;
    }
}

// A browser that does not come up is named and started again, once.
export async function launch({locale, webgl1 = false} = {}) {
    const {browser, stop} = await startedOnceMore('gecko: firefox-esr', () => startBrowser({locale, webgl1}));
    return {
        name: 'gecko', capabilities, lacks,
        async open(url, {width, height, scale = 1}) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            page.setDefaultTimeout(60_000);
            await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: true});
            const tab = new GeckoTab(browser, context, page);
            await page.goto(url);
            return tab;
        },
        async close() {
            await browser.close();
            await stop();
        },
    };
}
