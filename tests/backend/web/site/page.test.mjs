// The game's page: the same launch as the native game, drawn like the
// native renderer at the device's resolution and letterboxed, held still
// under the fingers, and a run that cannot start says why.
import assert from 'node:assert/strict';
import path from 'node:path';
import {test} from 'node:test';
import {
    TouchScreen, assertDrawsAsNative, centre, designToPage, launchBrowser, openGame, phone, pictureColours,
    pictureQuery, replaysDir, runNative, sceneNode, siteAndBrowser, waitForExit, waitForGameTime, waitForOutput,
    withoutWaits,
} from './harness.mjs';

const site = siteAndBrowser();

async function newContext(options = phone) {
    return site.browser.newContext(options);
}

// The canvas's pixels and its place on the page in CSS pixels.
function canvasBox(page) {
    return page.evaluate(() => {
        const element = document.getElementById('canvas');
        const rect = element.getBoundingClientRect();
        return {width: element.width, height: element.height, css: [rect.left, rect.top, rect.width, rect.height]};
    });
}

test('the launch traces and logs in the page as in the native game, on the real clock', async () => {
    const context = await newContext();
    const page = await openGame(context, site.server.url, {size: '768x1024', until: '3'});
    assert.equal(await waitForExit(page), 0);
    const game = await page.evaluate(() => ({output: window.pedimora.output, log: window.pedimora.log}));
    const native = runNative(['--headless', '--until', '3', '--trace', '--size', '768x1024']);
    assert.deepEqual(game.output, native.output);
    assert.deepEqual(game.log, native.log);
    assert.deepEqual(page.problems, []);
    await context.close();
});

// The virtual clock in the page plays a whole game as fast as it can, and
// it must be the very game the native headless run plays: every leg, at the
// design's shape and at a tall phone's, with scene dumps along the way.
for (const [leg, size] of [1, 2, 3, 4].flatMap((leg) => ['768x1024', '1080x1920'].map((size) => [leg, size]))) {
    test(`the whole game for leg ${leg} at ${size} on the virtual clock traces as the native headless run`, async () => {
        const replay = `whole_game_leg${leg}.replay`;
        const context = await newContext();
        const query = new URLSearchParams({trace: '1', size, headless: '1', until: '107', replay: `replays/${replay}`});
        for (const time of ['30', '63', '103']) query.append('dump-scene', time);
        const page = await openGame(context, site.server.url, {}, {waitFor: null, search: query.toString()});
        assert.equal(await waitForExit(page, 300_000), 0);
        const game = await page.evaluate(() => ({output: window.pedimora.output, log: window.pedimora.log}));
        const native = runNative(['--headless', '--trace', '--size', size, '--until', '107', '--dump-scene', '30',
            '--dump-scene', '63', '--dump-scene', '103', '--replay', path.join(replaysDir, replay)]);
        assert.ok(native.output.some((line) => line.endsWith('scene ShowScreen')), 'the whole game, to its result');
        assert.deepEqual(withoutWaits(game.output), native.output);
        assert.deepEqual(game.log, native.log);
        await context.close();
    });
}

// The picture against the native renderer's (assertDrawsAsNative), with
// WebGL 2 and with WebGL 1.
for (const {name, flags} of [{name: 'WebGL 2', flags: []}, {name: 'WebGL 1', flags: ['--disable-webgl2']}]) {
    test(`${name} draws as the native renderer does`, async () => {
        const own = flags.length ? await launchBrowser({autoplay: true, args: flags}) : site.browser;
        try {
            const context = await own.newContext(phone);
            const page = await openGame(context, site.server.url, {}, {waitFor: null, search: pictureQuery()});
            await assertDrawsAsNative(page, flags.length === 0 ? 2 : 1);
            await context.close();
        } finally {
            if (own !== site.browser) await own.close();
        }
    });
}

// A landscape window 600x400 at three device pixels to the CSS pixel: the
// canvas has 1800x1200 pixels, and 600x800 points fill its height, 900
// pixels wide between bars of 450, which show the home screen's sky and
// grass running on.
test('the canvas fills the window at the device pixel ratio, the picture letterboxed between bars', async () => {
    const context = await newContext({hasTouch: true, viewport: {width: 600, height: 400}, deviceScaleFactor: 3});
    const page = await openGame(context, site.server.url, {size: '600x800'});
    await waitForGameTime(page, 0.5);
    const canvas = await canvasBox(page);
    assert.deepEqual(canvas, {width: 1800, height: 1200, css: [0, 0, 600, 400]});
    const shot = await page.screenshot({scale: 'css'});
    // CSS pixels of the screenshot: bars 0..150 and 450..600, the game between.
    const [sky, ground, barSky, barGround] = await pictureColours(page, shot,
        [{x: 300, y: 20}, {x: 300, y: 380}, {x: 5, y: 20}, {x: 595, y: 380}]);
    for (const [what, colour] of [['sky at the top', sky], ['sky in the left bar', barSky]]) {
        assert.ok(colour[2] > 150 && colour[2] > colour[0], `the ${what} is blue: ${colour}`);
    }
    for (const [what, colour] of [['grass at the bottom', ground], ['grass in the right bar', barGround]]) {
        assert.ok(colour[1] > 100 && colour[1] > colour[2], `the ${what} is green: ${colour}`);
    }
    await context.close();
});

// With no size in the address, a phone or a tablet held upright gives the
// game its screen in device pixels: a tablet all of it, a phone taller than
// 9:16 its width and 9:16 of height, between bars above and below. A window
// lying on its side keeps the usual upright size between bars at its sides.
// The bars show the home screen's backdrop: nothing at the screen's edges
// is black.
for (const {what, viewport, deviceScaleFactor, visible, bars} of [
    {what: 'a tall phone', viewport: {width: 390, height: 844}, deviceScaleFactor: 3, visible: '1170x2080', bars: 'above'},
    {what: 'a tablet', viewport: {width: 820, height: 1180}, deviceScaleFactor: 2, visible: '1640x2360', bars: 'none'},
    {what: 'a desktop window', viewport: {width: 1280, height: 720}, deviceScaleFactor: 1, visible: '600x800', bars: 'beside'},
]) {
    test(`on ${what} the visible size is ${visible}`, async () => {
        const context = await newContext({hasTouch: true, isMobile: deviceScaleFactor > 1, viewport, deviceScaleFactor});
        const page = await openGame(context, site.server.url, {});
        await waitForGameTime(page, 0.5);
        const size = await page.evaluate(() => window.pedimora.visibleSize());
        assert.equal(`${size.width}x${size.height}`, visible);
        const {width, height} = viewport;
        const [topMiddle, middleLeft] = await pictureColours(page, await page.screenshot({scale: 'css'}),
            [{x: width / 2, y: 2}, {x: 2, y: height / 2}]);
        const black = (colour) => colour.slice(0, 3).every((c) => c === 0);
        assert.ok(!black(topMiddle), `top middle ${topMiddle}, bars ${bars}`);
        assert.ok(!black(middleLeft), `middle left ${middleLeft}, bars ${bars}`);
        await context.close();
    });
}

// An iPhone's notch and home indicator: the canvas keeps inside the safe
// area (47 CSS pixels at the top, 34 at the bottom here), the game takes
// that box as its screen and a touch on it still lands where it is drawn.
test('on a phone with a notch the game keeps inside the safe area', async () => {
    const context = await newContext({hasTouch: true, isMobile: true, viewport: {width: 390, height: 844},
        deviceScaleFactor: 3});
    const page = await context.newPage();
    page.setDefaultTimeout(60_000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 47, bottom: 34, left: 0, right: 0}});
    await page.goto(`${site.server.url}index.html?trace=1`);
    await waitForOutput(page, 'scene HelloWorld');
    await waitForGameTime(page, 0.5);
    const canvas = await canvasBox(page);
    assert.deepEqual(canvas, {width: 1170, height: 2289, css: [0, 47, 390, 763]});
    const size = await page.evaluate(() => window.pedimora.visibleSize());
    assert.deepEqual(size, {width: 1170, height: 2080});
    const play = centre(await sceneNode(page, 'playButton'));
    await (await TouchScreen.on(page)).tap(1, await designToPage(page, play, size));
    await waitForOutput(page, 'scene LevelScreen');
    await context.close();
});

// A phone takes the WebGL context back from a page in the background. The
// page asks for it back; meanwhile the game goes on unseen, and once it is
// restored the game draws again, its pictures uploaded anew. The sky at the
// top and the grass near the bottom of the home screen show it is drawn;
// black there is a canvas that draws nothing.
test('a lost WebGL context is restored and the game draws again', async () => {
    const context = await newContext();
    const page = await openGame(context, site.server.url, {size: '768x1024'});
    await waitForGameTime(page, 0.5);
    const homeScreen = async () => {
        const [sky, grass] = await pictureColours(page, await page.screenshot({scale: 'css'}),
            [{x: 192, y: 26}, {x: 346, y: 410}]);
        return sky[2] > 150 && sky[2] > sky[0] && grass[1] > 100 && grass[1] > grass[2];
    };
    assert.ok(await homeScreen(), 'the home screen before');

    await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        window.lostContext = (canvas.getContext('webgl2') ?? canvas.getContext('webgl')).getExtension('WEBGL_lose_context');
        window.lostContext.loseContext();
    });
    await page.waitForFunction(() => window.pedimora.log.some((line) => line.startsWith('WebGL context lost')));
    const lostAt = await page.evaluate(() => window.pedimora.gameTime());
    await waitForGameTime(page, 0.5);
    assert.equal(await homeScreen(), false, 'nothing drawn while the context is lost');

    await page.evaluate(() => window.lostContext.restoreContext());
    await page.waitForFunction(() => window.pedimora.log.includes('WebGL context restored'));
    await waitForGameTime(page, 0.2);
    assert.ok(await homeScreen(), 'the home screen drawn again');
    assert.ok(await page.evaluate(() => window.pedimora.gameTime()) > lostAt + 0.7, 'the game went on');
    assert.deepEqual(page.problems, []);
    await context.close();
});

test('a touch neither scrolls nor zooms the page nor selects anything', async () => {
    const context = await newContext();
    const page = await openGame(context, site.server.url, {size: '768x1024'});
    const cdp = await context.newCDPSession(page);
    // A pinch outwards and a long swipe up, then a long press.
    const fingers = (spread, y) => [{x: 192 - spread, y, id: 1}, {x: 192 + spread, y, id: 2}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(20, 300)});
    for (let step = 1; step <= 10; ++step) {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(20 + step * 15, 300 - step * 20)});
    }
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: 100, y: 100, id: 3}]});
    await page.waitForTimeout(1000);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    const view = await page.evaluate(() => ({
        scrolled: [window.scrollX, window.scrollY],
        zoom: window.visualViewport.scale,
        selected: String(window.getSelection()),
    }));
    assert.deepEqual(view, {scrolled: [0, 0], zoom: 1, selected: ''});
    await context.close();
});

test('a bad option in the address stops the run and shows why', async () => {
    const context = await newContext();
    const page = await openGame(context, site.server.url, {size: 'banana'}, {waitFor: null});
    assert.equal(await waitForExit(page), 2);
    const problem = await page.locator('#problem');
    assert.ok(await problem.isVisible());
    assert.match(await problem.textContent(), /bad value "banana" for --size/);
    await context.close();
});
