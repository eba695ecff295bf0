// Sharing from the page: the result screen's share button asks a grown-up
// through the parental gate; the right answer opens one new tab at the
// share address for the game's link, giving up opens none.
//
// The whole game for leg 1 is played on the real clock to reach the result
// screen (104 s), by its replay cut before its last touch, which would give
// the gate up. The gate's numbers are new every visit: the test reads them
// from the scene dump, as a grown-up reads the words.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {
    TouchScreen, centre, designToPage, gateNumber, launchBrowser, openGame, output, phone, readQuietly, sceneNode,
    serveSite, temporaryFolder, waitForOutput, waitUntil, writeReplayToShare,
} from './harness.mjs';

const sharePage = 'https://www.facebook.com/sharer/sharer.php';
const visible = {width: 768, height: 1024};
let server;
let browser;
let work;
before(async () => {
    work = temporaryFolder('share');
    writeReplayToShare(work.folder);
    server = await serveSite({'/cut/': work.folder});
    browser = await launchBrowser({autoplay: true, popupBlocking: true});
});
after(async () => {
    await browser?.close();
    await server?.close();
    work?.remove();
});

async function nodePlace(page, name) {
    const node = await sceneNode(page, name);
    assert.ok(node?.visible, `${name} is shown: ${JSON.stringify(node)}`);
    return designToPage(page, centre(node), visible);
}

async function tapNode(page, fingers, name) {
    await fingers.tap(1, await nodePlace(page, name));
}

// Waits for game time without counting as the player: the browser's leave
// to open a tab must come from the test's touches alone.
async function waitQuietlyForGameTime(page, seconds) {
    const from = await readQuietly(page, 'window.pedimora.gameTime()');
    await waitUntil(async () => (await readQuietly(page, 'window.pedimora.gameTime()')) >= from + seconds,
        `${seconds} s of game time pass`, 60_000);
}

test('the answered gate opens one tab at the share address; given up, none', {timeout: 600_000}, async () => {
    const context = await browser.newContext(phone);
    // The share page is not fetched from the network: a stand-in answers.
    await context.route((url) => url.href.startsWith(sharePage), (route) => route.fulfill({body: 'share page'}));
    const page = await openGame(context, server.url, {size: '768x1024', replay: 'cut/to_share.replay'});
    const tabs = [];
    context.on('page', (tab) => tabs.push(tab));
    const fingers = await TouchScreen.on(page);
    await waitForOutput(page, ' bridge share ', 400_000);
    await waitQuietlyForGameTime(page, 0.8);  // the gate ignores touches for its first half second
    const digits = await gateNumber(page);
    assert.equal(digits.length, 3, JSON.stringify(digits));

    // A grown-up who takes a while before the last key: the browser's leave
    // to open a tab, given by the last touch's end, runs out after 5 s, and
    // the gate answers on a touch's start, which gives none; the tab must
    // open as the finger lifts. Nothing may read the page meanwhile but
    // quietly: Playwright's reads count as the player's gestures.
    const keys = [];
    for (const digit of digits) keys.push(await nodePlace(page, `gateKey[${digit}]`));
    await fingers.tap(1, keys[0]);
    await fingers.tap(1, keys[1]);
    const waited = Date.now();
    while (Date.now() - waited < 6000) await readQuietly(page, '0');
    await fingers.start(1, keys[2]);
    assert.equal(await readQuietly(page, 'window.pedimora.log.at(-1)'), 'bridge: the share page was opened');
    assert.equal(tabs.length, 0, 'no tab while the finger is down: the browser refused it');
    await fingers.end(1);
    await waitForOutput(page, 'bridge openLink');
    await waitUntil(() => tabs.length > 0, 'a tab opens').catch(() => {});
    await page.waitForTimeout(1000);  // time for a second tab, which must not come
    assert.equal(tabs.length, 1, 'one new tab');
    await tabs[0].waitForLoadState();
    const traced = (await output(page)).find((line) => line.includes('bridge openLink')).match(/"(.*)"/)[1];
    assert.equal(tabs[0].url(), traced);
    assert.ok(traced.startsWith(`${sharePage}?u=`), traced);
    const link = (await output(page)).find((line) => line.includes(' bridge share ')).split('"')[3];
    assert.equal(new URL(traced).searchParams.get('u'), link);
    assert.equal(await tabs[0].evaluate(() => window.opener), null, 'the share page has no hold on the game');
    let log = await page.evaluate(() => window.pedimora.log);
    assert.ok(log.includes('bridge: the share page was opened'), log.join('\n'));
    assert.ok(!log.some((line) => line.includes('did not open')), log.join('\n'));

    // Share again, and give up with the gate's close button once the gate
    // takes touches (half a second of game time after it shows).
    await tapNode(page, fingers, 'shareButton');
    await page.waitForFunction(() => window.pedimora.log.filter((line) => line.startsWith('bridge: share')).length === 2);
    const asked = await page.evaluate(() => window.pedimora.gameTime());
    await page.waitForFunction((time) => window.pedimora.gameTime() > time + 0.8, asked);
    await tapNode(page, fingers, 'gateClose');
    await page.waitForFunction(() => window.pedimora.log.some((line) => line.startsWith('bridge: the parental gate was not passed')));
    await page.waitForTimeout(1000);  // time for a tab, which must not come
    log = await page.evaluate(() => window.pedimora.log);
    assert.ok(log.at(-1).startsWith('bridge: the parental gate was not passed'), log.join('\n'));
    assert.equal(tabs.length, 1, 'no other tab');
    assert.deepEqual(page.problems, []);
    await context.close();
});
