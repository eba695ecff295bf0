// The page hidden (a tab switched away from, a phone locked) is the app
// going to the background: the game stops, the music pauses and the page
// goes silent; shown again, the music goes on from where it was and so
// does the game, without racing to catch up.
//
// Headless Chromium never hides a page, with or without a window (switched
// tabs and minimised windows stay "visible" under Playwright), so the test
// hides it the way the page sees it: document.hidden and visibilityState
// report hidden and the visibilitychange event comes. The page's frames go
// on meanwhile, which a truly hidden page would not have: the game must
// stop by itself.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {openGame, output, phone, siteAndBrowser, waitForGameTime, waitForOutput} from './harness.mjs';

const site = siteAndBrowser();

async function setHidden(page, hidden) {
    await page.evaluate((hide) => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => hide});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (hide ? 'hidden' : 'visible')});
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
}

const status = (page) => page.evaluate(() => ({time: window.pedimora.gameTime(), audio: window.pedimora.audioStatus()}));

test('hidden: game and music stop and the page is silent; shown: both go on from where they were', async () => {
    const context = await site.browser.newContext(phone);
    const page = await openGame(context, site.server.url);
    await page.waitForFunction(() => window.pedimora.audioStatus().music?.position > 1, null, {polling: 100});

    await setHidden(page, true);
    await waitForOutput(page, 'music-pause');
    const hidden = await status(page);
    assert.equal(hidden.audio.music.paused, true);
    assert.equal(hidden.audio.music.playing, false);
    await page.waitForFunction(() => window.pedimora.audioStatus().state === 'suspended', null, {polling: 50});
    await page.waitForTimeout(1500);
    const later = await status(page);
    assert.equal(later.time, hidden.time, 'no game time passes while hidden');
    assert.equal(later.audio.music.position, hidden.audio.music.position);

    await setHidden(page, false);
    const shownAt = Date.now();
    await waitForOutput(page, 'music-resume');
    await page.waitForFunction(() => window.pedimora.audioStatus().state === 'running', null, {polling: 50});
    const shown = await status(page);
    assert.ok(shown.audio.music.playing && !shown.audio.music.paused, JSON.stringify(shown.audio.music));
    // Where the music went on from, as Web Audio was told: however long a
    // busy machine takes to report it, it has played on from there since.
    assert.equal(shown.audio.music.from, hidden.audio.music.position,
        `the music goes on from where it was, not from its beginning: ${JSON.stringify(shown.audio.music)}`);
    const sinceShown = (Date.now() - shownAt) / 1000;
    assert.ok(shown.time - hidden.time < sinceShown + 0.1,
        `the game does not catch up the hidden time: ${hidden.time} -> ${shown.time} in ${sinceShown} s`);
    await waitForGameTime(page, 0.3);

    const trace = (await output(page)).map((line) => line.slice(line.indexOf(' ') + 1));
    assert.deepEqual(trace.filter((event) => event.startsWith('music-')), ['music-volume 0.2', 'music-pause', 'music-resume']);
    await context.close();
});
