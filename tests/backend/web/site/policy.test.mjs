// The page's Content Security Policy: a whole game, and the real clock's
// launch with its sound, store, tab icon and service worker, run under it
// with nothing refused, and a script put into the page is refused. Every
// test that opens the game counts a refusal among the page's problems
// (harness.mjs); these make sure each part of the page was there to refuse.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {openGame, phone, siteAndBrowser, waitForExit} from './harness.mjs';

const site = siteAndBrowser();

test('a whole game on the virtual clock raises no policy violation', async () => {
    const context = await site.browser.newContext(phone);
    const query = {trace: '1', size: '768x1024', headless: '1', until: '107', replay: 'replays/whole_game_leg1.replay'};
    const page = await openGame(context, site.server.url, query, {waitFor: null});
    assert.equal(await waitForExit(page, 300_000), 0);
    assert.ok((await page.evaluate(() => window.pedimora.output)).some((line) => line.endsWith(' scene ShowScreen')));
    assert.deepEqual(page.problems, []);
    await context.close();
});

test('the launch on the real clock raises no policy violation, and a script put into the page is refused', async () => {
    const context = await site.browser.newContext(phone);
    const page = await openGame(context, site.server.url);
    await page.waitForFunction(() => window.pedimora.storeSaves >= 1 && document.querySelector('link[rel="icon"]') &&
        window.pedimora.audioStatus()?.music?.playing,
        null, {polling: 50});
    assert.equal(await page.evaluate(() => window.pedimora.offlineReady), true);
    assert.equal(await page.evaluate(() => window.pedimora.audioStatus()?.state), 'running');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('problem')).position), 'fixed',
        'the page has its look');
    assert.deepEqual(page.problems, []);

    const injected = await page.evaluate(async () => {
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.body.append(script);
        await new Promise((resolve) => setTimeout(resolve, 100));
        return window.injected ?? false;
    });
    assert.equal(injected, false);
    await page.waitForTimeout(200);
    assert.ok(page.problems.some((line) => /script-src/.test(line)), page.problems.join('\n'));
    await context.close();
});
