// engine-chromium.mjs - the site tests' driver (engines.mjs) for Debian's
// Chromium, through playwright-core and the DevTools protocol: touches as a
// touch screen sends them, and reads of the page that are no gesture.
import {chromium} from 'playwright-core';
import {chromiumFlags, findChromium} from '../../../../tools/web/chromium.mjs';
import {startedOnceMore} from './displays.mjs';
import {PageTab, evaluation} from './tab.mjs';
import {TouchScreen} from './harness.mjs';

export const capabilities = new Set(
    ['touch', 'multi-touch', 'audio', 'storage', 'offline', 'problems', 'locale', 'webgl1']);
export const lacks = {};

class ChromiumTab extends PageTab {
    constructor(context, page, cdp, fingers) {
        super('chromium', page);
        Object.assign(this, {context, cdp, fingers});
    }

    async evaluate(fn, arg) {
        const {result, exceptionDetails} = await this.cdp.send('Runtime.evaluate',
            {expression: evaluation(fn, arg), returnByValue: true, awaitPromise: true, userGesture: false});
        if (exceptionDetails) {
            throw new Error(`chromium: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        }
        return JSON.parse(result.value);
    }

    tap(at) {
        return this.fingers.tap(1, at);
    }

    touch(type, id, at) {
        return this.fingers[type](id, at);
    }

    tabs() {
        return this.context.pages().length;
    }

    close() {
        return this.context.close();
    }
}

// The browser's own rules, as on a first visit: sound held until a touch,
// and tabs opened only by a gesture (Playwright lets every page open tabs
// unless told otherwise).
export async function launch({locale, webgl1 = false} = {}) {
    const browser = await startedOnceMore('chromium', () => chromium.launch({
        executablePath: findChromium(), args: [...chromiumFlags, ...(webgl1 ? ['--disable-webgl2'] : [])],
        ignoreDefaultArgs: ['--disable-popup-blocking'],
        timeout: 60_000,
    }));
    return {
        name: 'chromium', capabilities, lacks,
        async open(url, {width, height, scale = 1}) {
            const context = await browser.newContext({
                viewport: {width, height}, deviceScaleFactor: scale, hasTouch: true, ...(locale ? {locale} : {}),
            });
            const page = await context.newPage();
            page.setDefaultTimeout(60_000);
            const cdp = await context.newCDPSession(page);
            const tab = new ChromiumTab(context, page, cdp, new TouchScreen(cdp));
            await page.goto(url);
            return tab;
        },
        close: () => browser.close(),
    };
}
