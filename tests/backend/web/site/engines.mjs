// engines.mjs - the browser engines the site tests run on, behind one small
// driver, and the tests that name what they need of an engine.
//
// Chromium is driven by playwright-core, Gecko (Debian's firefox-esr) by
// puppeteer-core over WebDriver BiDi, WebKit (WebKitGTK's MiniBrowser) by
// WebKitWebDriver over plain W3C WebDriver HTTP; none downloads a browser.
// SITE_ENGINES (a comma-separated list: chromium,gecko,webkit, all three
// unless set) chooses which run.
//
// The driver:
//   const engine = await launchEngine(name, {locale, webgl1})  // one browser;
//       webgl1: WebGL 2 turned off
//   engine.name, engine.capabilities (a Set of the names below), and
//   engine.lacks (why each missing one is missing)
//   const tab = await engine.open(url, {width, height, scale})
//       a page in a context of its own (its own storage), width x height
//       CSS pixels at `scale` device pixels to the CSS pixel
//   tab.evaluate(fn, arg)   fn(arg) in the page, awaited, its value as JSON;
//                           never a user gesture, so sound held stays held
//   tab.waitFor(fn, arg, what, timeout)   until fn(arg) is true in the page
//   tab.waitForFunction(fn, arg, {timeout})   the same, as Playwright's page
//   tab.screenshot()        the page as a PNG (a Buffer) in device pixels
//   tab.tap(at)             the engine's most real tap: a touch where it has
//                           them, otherwise the mouse; at is in CSS pixels
//   tab.touch(type, id, at) one finger: 'start', 'move' or 'end'
//                           (see multi-touch)
//   tab.mouse(type, at)     'down', 'move' or 'up'
//   tab.goto(url), tab.reload(), tab.problems() (script errors seen),
//   tab.tabs() (how many tabs its context has), tab.close()
//   engine.close()
//
// Capabilities:
//   touch        touches the page sees as the user's (trusted, they count
//                as a gesture)
//   multi-touch  more than one finger at once through tab.touch(), to the
//                page's touch handlers (on WebKit scripted TouchEvents,
//                which are no gesture)
//   audio        a sound device, so that Web Audio can run
//   storage      IndexedDB kept across a reload
//   offline      a service worker that serves the site with no server
//   problems     the page's script errors reported to the test
//   locale       the language launchEngine's `locale` asks for, as the
//                page's navigator.language
//   webgl1       WebGL 2 turned off by launchEngine's `webgl1`
import {test} from 'node:test';
import * as chromium from './engine-chromium.mjs';
import * as gecko from './engine-gecko.mjs';
import * as webkit from './engine-webkit.mjs';

export const allEngines = ['chromium', 'gecko', 'webkit'];

export function chosenEngines() {
    const asked = (process.env.SITE_ENGINES ?? allEngines.join(',')).split(',').map((name) => name.trim())
        .filter(Boolean);
    for (const name of asked) {
        if (!allEngines.includes(name)) throw new Error(`SITE_ENGINES: no engine "${name}" (${allEngines.join(', ')})`);
    }
    return asked;
}

// What an engine offers, known before it is launched: {name,
// capabilities, lacks: {capability: why}}.
export function engineOffers(name) {
    const {capabilities, lacks} = {chromium, gecko, webkit}[name];
    return {name, capabilities, lacks};
}

export async function launchEngine(name, options = {}) {
    return {chromium, gecko, webkit}[name].launch(options);
}

// A test on an engine that runs only where the engine has every capability
// in `needs`; elsewhere it is skipped, the reason printed.
export function engineTest(engine, title, {needs = [], timeout} = {}, body) {
    const name = `${engine.name}: ${title}`;
    const lacking = needs.filter((need) => !engine.capabilities.has(need));
    if (lacking.length) {
        const reason = lacking.map((need) => `${need} (${engine.lacks[need] ?? 'not there'})`).join(', ');
        console.log(`skipped on ${engine.name}: "${title}": it lacks ${reason}`);
        return test(name, {skip: `${engine.name} lacks ${reason}`}, () => {});
    }
    return test(name, {timeout}, body);
}
