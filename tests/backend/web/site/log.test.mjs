// The page's log in ordinary play: every move of a finger on the home
// screen logs a line, so the page keeps the latest lines and counts them
// all, however long a finger plays.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {openGame, phone, siteAndBrowser, TouchScreen, waitUntil} from './harness.mjs';

const site = siteAndBrowser();

test('the log keeps its latest lines and counts every one, as a finger moves for long', async () => {
    const context = await site.browser.newContext(phone);
    const page = await openGame(context, site.server.url, {trace: '0'}, {waitFor: null});
    await page.waitForFunction(() => window.pedimora.gameTime() > 1, null, {polling: 50});
    const log = () => page.evaluate(() => ({lines: window.pedimora.log.slice(), count: window.pedimora.loggedLines}));
    const first = await log();
    assert.equal(first.count, first.lines.length, 'nothing is left out before the log is full');

    // Above the buttons, where a touch presses nothing; moves to and fro.
    const fingers = await TouchScreen.on(page);
    await fingers.start(1, {x: 100, y: 40});
    let step = 0;
    const moveUntil = async (count) => {
        for (let now = await log(); now.count < count; now = await log()) {
            for (let i = 0; i < 100; ++i) await fingers.move(1, {x: 100 + (++step % 200), y: 40});
        }
        return log();
    };
    // More lines than the page keeps (a thousand), then more again.
    const full = await moveUntil(first.count + 1100);
    const longer = await moveUntil(full.count + 200);
    await fingers.move(1, {x: 350, y: 40});
    await waitUntil(async () => (await log()).count > longer.count, 'the last move is logged');
    await fingers.end(1);
    const last = await log();

    assert.ok(full.lines.length < full.count, `${full.lines.length} lines kept of ${full.count}`);
    assert.equal(longer.lines.length, full.lines.length, 'the log grows no more');
    assert.equal(last.lines.length, full.lines.length);
    assert.notEqual(last.lines[0], first.lines[0], 'the earliest lines went');
    assert.ok(last.lines.at(-1).startsWith('Point(SCALE_RATIO_X*700,'), last.lines.at(-1));
    const added = last.count - longer.count;
    assert.deepEqual(last.lines.slice(0, -added), longer.lines.slice(added), 'the lines kept are the latest, in order');
    await context.close();
});
