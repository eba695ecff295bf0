// Installable and offline: the manifest and icons are there, and after one
// visit the service worker keeps every file, so that the page loads and
// plays with no server at all.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {
    TouchScreen, centre, designToPage, launchBrowser, openGame, phone, sceneNode, serveSite, siteDir, waitForOutput,
} from './harness.mjs';

let browser;
before(async () => {
    browser = await launchBrowser({autoplay: true});
});
after(async () => {
    await browser?.close();
});

test('the manifest names the game, portrait and full screen, with icons that are there', async () => {
    const server = await serveSite();
    try {
        const manifest = JSON.parse(readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
        assert.equal(manifest.name, 'Pedimora');
        assert.equal(manifest.orientation, 'portrait');
        assert.equal(manifest.display, 'fullscreen');
        const page = await (await browser.newContext()).newPage();
        for (const icon of manifest.icons) {
            const response = await page.goto(`${server.url}${icon.src}`);
            assert.equal(response.headers()['content-type'], 'image/png', icon.src);
            const size = await page.evaluate(() => [document.images[0].naturalWidth, document.images[0].naturalHeight]);
            assert.equal(size.join('x'), icon.sizes, icon.src);
        }
    } finally {
        await server.close();
    }
});

// Safari on iOS reads none of the manifest's icons or display: it takes the
// home screen's icon, name and full-screen launch from the page's head.
test('an iPhone or iPad home screen gets the icon and name, and launches the game full screen', async () => {
    const server = await serveSite();
    try {
        const page = await (await browser.newContext()).newPage();
        await page.goto(`${server.url}index.html?size=banana`);
        const head = await page.evaluate(() => {
            const content = (name) => document.querySelector(`meta[name="${name}"]`)?.content;
            return {
                icon: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
                capable: content('apple-mobile-web-app-capable'),
                title: content('apple-mobile-web-app-title'),
                statusBar: content('apple-mobile-web-app-status-bar-style'),
                viewport: content('viewport'),
            };
        });
        const {icon, viewport, ...meta} = head;
        assert.deepEqual(meta, {capable: 'yes', title: 'Pedimora', statusBar: 'black-translucent'});
        assert.match(viewport, /viewport-fit=cover/);
        const response = await page.goto(`${server.url}${icon}`);
        assert.equal(response.headers()['content-type'], 'image/png', icon);
        const size = await page.evaluate(() => [document.images[0].naturalWidth, document.images[0].naturalHeight]);
        assert.deepEqual(size, [180, 180]);
    } finally {
        await server.close();
    }
});

test('a first visit at any address sends no file twice, the worker\'s copies included', async () => {
    const sent = new Map();
    const server = await serveSite({}, {onSent: (file, bytes) => {
        if (bytes > 0) sent.set(file, (sent.get(file) ?? 0) + 1);
    }});
    try {
        const context = await browser.newContext(phone);
        const page = await openGame(context, server.url, {size: '768x1024', trace: '1'});
        assert.equal(await page.evaluate(() => window.pedimora.offlineReady), true);
        assert.deepEqual([...sent].filter(([, times]) => times > 1), []);
        await context.close();
    } finally {
        await server.close();
    }
});

test('after one visit the game loads and plays with the server gone', async () => {
    const server = await serveSite();
    const context = await browser.newContext(phone);
    let page = await openGame(context, server.url, {size: '768x1024'});
    assert.equal(await page.evaluate(() => window.pedimora.offlineReady), true);
    const url = server.url;
    await server.close();

    // Another query than the first visit's: the page is found whatever its options.
    await page.goto(`${url}index.html?trace=1&size=600x800`);
    await waitForOutput(page, 'scene HelloWorld');
    const play = centre(await sceneNode(page, 'playButton'));
    const fingers = await TouchScreen.on(page);
    await fingers.tap(1, await designToPage(page, play, {width: 600, height: 800}));
    await waitForOutput(page, 'scene LevelScreen');
    const log = await page.evaluate(() => window.pedimora.log);
    assert.ok(!log.some((line) => line.startsWith('missing')), log.join('\n'));
    assert.deepEqual(page.problems, []);
    await context.close();
});
