// Touch and mouse on the page: each finger its own touch, the mouse touch
// 0, places through the letterbox into design units; and the first tool of
// stage 1 dragged onto its spot with real touches, and with the mouse, at
// the places the scene dump gives.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {
    TouchScreen, designToPage, openGame, phone, programFile, readReplay, sceneNode, siteAndBrowser, treatFirstSpot,
    waitForGameTime, waitUntil,
} from './harness.mjs';

const site = siteAndBrowser();

// 500x500 CSS pixels at twice the density around 600x800 points: bars of
// 62.5 CSS pixels left and right, 2.048 design units to a CSS pixel.
test('fingers and the mouse reach the game as touches of their own, at their places in design units', async () => {
    const context = await site.browser.newContext({hasTouch: true, viewport: {width: 500, height: 500}, deviceScaleFactor: 2});
    const page = await openGame(context, site.server.url, {size: '600x800', record: '/touches.replay'});
    const visible = {width: 600, height: 800};
    const at = (x, y) => designToPage(page, {x, y}, visible);
    const fingers = await TouchScreen.on(page);
    await fingers.start(41, await at(100, 900));
    await fingers.start(7, await at(700, 100));
    await fingers.move(41, await at(150, 850));
    await fingers.end(41);
    await fingers.start(1000, await at(384, 512));  // takes the number the first finger gave back
    await fingers.end(1000);
    await fingers.end(7);
    const mouse = page.mouse;
    await mouse.move(...Object.values(await at(400, 300)));
    await mouse.down();
    await mouse.move(...Object.values(await at(420, 320)));
    await mouse.up();
    // On the left bar: outside the visible area, still the game's touch.
    await fingers.tap(3, {x: 10, y: 250});

    const expected = [
        ['down', 100, 900, 1], ['down', 700, 100, 2], ['move', 150, 850, 1], ['up', 150, 850, 1],
        ['down', 384, 512, 1], ['up', 384, 512, 1], ['up', 700, 100, 2],
        ['down', 400, 300, 0], ['move', 420, 320, 0], ['up', 420, 320, 0],
        ['down', (10 - 62.5) * 2.048, 512, 1], ['up', (10 - 62.5) * 2.048, 512, 1],
    ];
    const recorded = async () => readReplay((await programFile(page, '/touches.replay')).toString());
    await waitUntil(async () => (await recorded()).length >= expected.length, 'every touch is recorded')
        .catch(() => {});
    const played = await recorded();
    assert.equal(played.length, expected.length, JSON.stringify(played));
    expected.forEach(([event, x, y, finger], i) => {
        const touch = played[i];
        const where = `touch ${i}: ${JSON.stringify(touch)}`;
        assert.equal(touch.event, event, where);
        assert.equal(touch.finger, finger, where);
        // Within a CSS pixel: the browser reports whole ones.
        assert.ok(Math.abs(touch.x - x) <= 2.1 && Math.abs(touch.y - y) <= 2.1, where);
    });
    await context.close();
});

// Before the treatment a touch that the browser cancels (a system gesture
// took it) must end as a touch does, or the tool would stay in the hand.
test('real touches treat the first spot of stage 1; a cancelled touch puts the tool back', async () => {
    const context = await site.browser.newContext(phone);
    const page = await openGame(context, site.server.url, {size: '768x1024'});
    const fingers = await TouchScreen.on(page);
    const visible = {width: 768, height: 1024};
    await treatFirstSpot(page, {
        tap: (at) => fingers.tap(1, at),
        down: (at) => fingers.start(1, at),
        move: (at) => fingers.move(1, at),
        up: () => fingers.end(1),
        beforeTreating: async (tool, home) => {
            await fingers.start(2, await designToPage(page, tool, visible));
            await fingers.move(2, await designToPage(page, {x: tool.x - 150, y: tool.y + 300}, visible));
            await waitForGameTime(page, 0.05);
            const held = (await sceneNode(page, 'toolSprite[1]')).box;
            assert.ok(held[1] > home[1] + 200, `the tool is in the hand: ${held} from ${home}`);
            fingers.down.delete(2);
            await fingers.cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
            // Its way home takes half a second of game time.
            const isHome = async () => (await sceneNode(page, 'toolSprite[1]')).box.every((value, i) =>
                Math.abs(value - home[i]) < 2);
            // Home, and still there a moment later: on its way it may pass
            // through home before it settles.
            const staysHome = async () => (await isHome()) && (await waitForGameTime(page, 0.2), await isHome());
            await waitUntil(staysHome, 'the tool is home').catch(() => {});
            assert.ok(await isHome(), `the tool is home: ${(await sceneNode(page, 'toolSprite[1]')).box} ${home}`);
        },
    });
    assert.deepEqual(page.problems, []);
    await context.close();
});

// A phone held upright, its size not asked: the game takes the screen's
// shape, 1170x2080 points between bars here, and the places still work out.
test('on a phone, real touches treat the first spot of stage 1', async () => {
    const context = await site.browser.newContext({hasTouch: true, isMobile: true, viewport: {width: 390, height: 844},
        deviceScaleFactor: 3});
    const page = await openGame(context, site.server.url, {});
    const fingers = await TouchScreen.on(page);
    await treatFirstSpot(page, {
        tap: (at) => fingers.tap(1, at),
        down: (at) => fingers.start(1, at),
        move: (at) => fingers.move(1, at),
        up: () => fingers.end(1),
    });
    assert.deepEqual(page.problems, []);
    await context.close();
});

test('the mouse treats the first spot of stage 1', async () => {
    const context = await site.browser.newContext({...phone, hasTouch: false});
    const page = await openGame(context, site.server.url, {size: '768x1024'});
    const mouse = page.mouse;
    await treatFirstSpot(page, {
        tap: async (at) => {
            await mouse.move(at.x, at.y);
            await mouse.down();
            await mouse.up();
        },
        down: async (at) => {
            await mouse.move(at.x, at.y);
            await mouse.down();
        },
        move: (at) => mouse.move(at.x, at.y, {steps: 4}),
        up: () => mouse.up(),
    });
    assert.deepEqual(page.problems, []);
    await context.close();
});
