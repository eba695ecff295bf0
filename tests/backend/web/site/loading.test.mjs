// A first visit on a slow network: the home screen draws before the later
// packs have come, a player who taps through at once waits at a
// transition and then plays on, a pack that fails or comes damaged is
// fetched again, and a new build never mixes its files with an old one's.
// Judged by order and content, never by time: where a pack must be late,
// the test holds it back itself.
import assert from 'node:assert/strict';
import {cpSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {startStaticServer} from '../../../../tools/web/static-server.mjs';
import {startFaultyServer} from './faulty-server.mjs';
import {
    TouchScreen, assembleSite, centre, designToPage, launchBrowser, launchPersistentBrowser, openGame, phone, readQuietly,
    replaysDir, runNative, sceneNode, settledNode, siteAndBrowser, siteDir, siteFile, siteTable, temporaryFolder,
    waitForExit, waitForOutput, waitUntil, withoutWaits,
} from './harness.mjs';
import {phoneProfile} from '../../../../tools/web/phone-profile.mjs';

const site = siteAndBrowser();
const table = siteTable();
const packNamed = (name) => table.packs.find((pack) => pack.name === name);

// Holds back the requests for a pack until release() is called; the rest
// of the site goes through.
async function holdPack(context, name) {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    await context.route(siteFile(packNamed(name).url), async (route) => {
        await released;
        await route.continue();
    });
    return release;
}

test('on a phone network the first frame comes before the later packs', async () => {
    const context = await site.browser.newContext(phone);
    const page = await context.newPage();
    await phoneProfile(page);
    await page.goto(`${site.server.url}index.html?size=768x1024&trace=1`);
    await page.waitForFunction(() => performance.getEntriesByName('pedimora-first-frame').length > 0, null,
        {timeout: 120_000});
    const arrived = await page.evaluate(() => window.pedimora.packsArrived.slice());
    assert.equal(arrived[0], 'home');
    assert.ok(arrived.length < table.packs.length, `every pack came before the first frame: ${arrived}`);
    assert.equal(await page.evaluate(() => document.getElementById('loading').hidden), true);
    await context.close();
});

// The browser holds the sound from the start, before the first pack has
// come: its cover, with its words, waits for the game's first frame.
test('until the first frame only the sky and the bar show, though the sound is held', async () => {
    const browser = await launchBrowser();
    try {
        const context = await browser.newContext(phone);
        const releaseHome = await holdPack(context, 'home');
        const page = await openGame(context, site.server.url, {}, {waitFor: null});
        await waitUntil(() => readQuietly(page, 'window.pedimora.soundHeld'), 'the sound is held');
        const shown = () => readQuietly(page, `['loading', 'start'].map((id) => !document.getElementById(id).hidden)`);
        assert.deepEqual(await shown(), [true, false], 'the bar, and no cover');
        releaseHome();
        await waitUntil(() => readQuietly(page, 'performance.getEntriesByName("pedimora-first-frame").length > 0'),
            'the first frame');
        const running = await readQuietly(page, 'window.pedimora.audioStatus().state === "running"');
        assert.deepEqual(await shown(), [false, !running], 'the cover over the game while the sound is held');
    } finally {
        await browser.close();
    }
});

// The replay taps play at once and a leg as soon as the legs show: the game
// waits for each screen's pack while the test holds it, and then plays the
// very game the native run plays.
test('a player who taps through at once waits at each transition and then plays on', async () => {
    const context = await site.browser.newContext(phone);
    const releaseLegs = await holdPack(context, 'legs');
    const releaseStage = await holdPack(context, 'stage1');
    const query = new URLSearchParams({trace: '1', size: '768x1024', headless: '1', until: '12',
        replay: 'replays/whole_game_leg2.replay'});
    const page = await openGame(context, site.server.url, {}, {waitFor: null, search: query.toString()});
    await waitForOutput(page, 'wait-files LevelScreen');
    assert.equal(await page.evaluate(() => document.getElementById('loading').hidden), false, 'the bar shows');
    releaseLegs();
    await waitForOutput(page, 'wait-files Level_1');
    releaseStage();
    assert.equal(await waitForExit(page), 0);
    const output = await page.evaluate(() => window.pedimora.output.slice());
    const native = runNative(['--headless', '--trace', '--size', '768x1024', '--until', '12', '--replay',
        path.join(replaysDir, 'whole_game_leg2.replay')]);
    assert.deepEqual(await page.evaluate(() => window.pedimora.waits.map((wait) => wait.scene)),
        ['LevelScreen', 'Level_1']);
    assert.deepEqual(withoutWaits(output), native.output);
    await context.close();
});

// A screen waits only for what it draws: held back for good, stage 1's
// sounds keep no player from the stage (they play when they come).
test('stage 1 waits for its pictures, not for its sounds', async () => {
    const context = await site.browser.newContext(phone);
    const sounds = table.packs.find((pack) => pack.screen === 'Level_1').files.map(([file]) => file)
        .filter((file) => /\.(mp3|m4a)$/.test(file));
    assert.deepEqual(sounds, [], 'stage 1\'s own pack holds no sound');
    const stageSounds = ['magic-chime.mp3', 'bandaid add.mp3', 'nepkin_move.mp3', 'sparysound.mp3'];
    for (const pack of table.packs.filter((pack) => pack.files.some(([file]) => stageSounds.includes(file)))) {
        await holdPack(context, pack.name);
    }
    const query = new URLSearchParams({trace: '1', size: '768x1024', headless: '1', until: '30',
        replay: 'replays/whole_game_leg2.replay'});
    const page = await openGame(context, site.server.url, {}, {waitFor: 'scene Level_1', search: query.toString()});
    assert.ok(await page.evaluate(() => window.pedimora.waits.every((wait) => wait.scene !== 'Level_1' || wait.to)));
    await context.close();
});

// Refused, then cut short, then damaged: three failures in a row, which
// the player is told of; the fourth try brings it, and a real tap on play
// that waited for it goes on to the legs.
test('a pack that is refused, cut short or damaged is fetched again, and the game goes on', async () => {
    const context = await site.browser.newContext(phone);
    const legs = packNamed('legs');
    const good = readFileSync(path.join(siteDir, legs.url));
    const damaged = Buffer.from(good);
    damaged[damaged.length >> 1] ^= 0xff;
    const faults = [
        {status: 500, body: 'refused'},
        {status: 200, body: good.subarray(0, good.length >> 1)},
        {status: 200, body: damaged},
    ];
    let tries = 0;
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    await context.route(siteFile(legs.url), async (route) => {
        const fault = faults[tries++];
        if (fault) return route.fulfill({...fault, contentType: 'application/octet-stream'});
        await released;
        return route.continue();
    });
    const page = await openGame(context, site.server.url, {size: '768x1024'});
    const fingers = await TouchScreen.on(page);
    const play = await designToPage(page, centre(await sceneNode(page, 'playButton')), {width: 768, height: 1024});
    await fingers.tap(1, play);
    await waitForOutput(page, 'wait-files LevelScreen');
    await page.waitForFunction(() => !document.getElementById('problem').hidden, null, {timeout: 30_000});
    release();
    await waitForOutput(page, 'scene LevelScreen');
    assert.equal(await page.evaluate(() => document.getElementById('problem').hidden), true, 'the box went');
    // Tapped where it has come to rest, a leg takes the tap at once.
    await fingers.tap(1, await designToPage(page, centre(await settledNode(page, 'legButton[1]')),
        {width: 768, height: 1024}));
    await waitForOutput(page, 'replace Level_1', 10_000);
    const tried = await page.evaluate(() => window.pedimora.log.filter((line) => line.startsWith('page: the pack')));
    assert.equal(tried.length, 3, tried.join('\n'));
    for (const [i, reason] of [/HTTP 500/, /cut short/, /damaged/].entries()) assert.match(tried[i], reason);
    // The waits the README gives are the page's.
    const readme = readFileSync(path.join(replaysDir, '../../README.md'), 'utf8').replace(/\s+/g, ' ');
    const [, listed, every] = readme.match(/fetched again[^.]*: after ([\d.]+(?:, [\d.]+)* and [\d.]+) s and then every (\d+) s/);
    const schedule = [...listed.split(/, | and /).map(Number), Number(every)];
    assert.deepEqual(tried.map((line) => Number(line.match(/trying again in ([\d.]+) s$/)[1])), schedule.slice(0, 3));
    await context.close();
});

// Over plain HTTP on a host name other than localhost the page is no
// secure context and has no crypto.subtle: it checks every file with a
// SHA-256 of its own, so that a damaged pack or wasm of the right length is
// refused and fetched again, and every good one passes.
test('over plain HTTP on another host name every file is still checked by SHA-256', async () => {
    const browser = await launchBrowser({autoplay: true, args: ['--host-resolver-rules=MAP pedimora.test 127.0.0.1']});
    const server = await startFaultyServer({[table.packs[0].url]: ['damaged'], [table.program.wasm]: ['damaged']});
    try {
        const context = await browser.newContext(phone);
        const page = await openGame(context, `http://pedimora.test:${server.port}/`, {size: '768x1024'});
        assert.deepEqual(await page.evaluate(() => [window.isSecureContext, !!window.crypto.subtle]), [false, false]);
        await page.waitForFunction((count) => window.pedimora.packsArrived.length === count, table.packs.length,
            {timeout: 120_000});
        const tried = await page.evaluate(() => window.pedimora.log.filter((line) => line.startsWith('page: ')));
        assert.equal(tried.length, 2, tried.join('\n'));
        for (const file of [`the program's ${table.program.wasm}`, 'the pack home']) {
            assert.ok(tried.some((line) => line.startsWith(`page: ${file} could not be loaded`)), file);
        }
        for (const line of tried) assert.match(line, /damaged \(its SHA-256 differs\)/);
    } finally {
        await browser.close();
        await server.close();
    }
});

// Build A is visited and kept by the worker; build B replaces it on the
// server. Every page, whichever build it is, loads only its own build's
// packs, and once no page of A is open a visit gets B.
test('after a new build a returning player gets it, and no page mixes two builds', async () => {
    const builds = temporaryFolder('builds');
    const served = path.join(builds.folder, 'served');
    const profile = temporaryFolder('profile');
    try {
        const buildB = path.join(builds.folder, 'b');
        // One asset changed: a new home pack, a new version of the worker.
        assembleSite(buildB, ({assets}) => {
            const manifest = path.join(assets, 'asset_manifest.tsv');
            writeFileSync(manifest, `# a newer build\n${readFileSync(manifest, 'utf8')}`);
        });
        cpSync(siteDir, served, {recursive: true});
        const server = await startStaticServer({'/': served});
        const browser = await launchPersistentBrowser(profile.folder, {autoplay: true});
        try {
            const visit = async () => {
                const page = await openGame(browser, server.url, {size: '768x1024'});
                const own = await page.evaluate(() => JSON.parse(document.getElementById('site-table').textContent)
                    .packs.map((pack) => pack.url));
                await page.waitForFunction((count) => window.pedimora.packsArrived.length === count,
                    own.length, {timeout: 120_000});
                const loaded = await page.evaluate(() => performance.getEntriesByType('resource')
                    .map((entry) => new URL(entry.name).pathname.slice(1)).filter((name) => name.startsWith('packs/')));
                assert.deepEqual(loaded.filter((name) => !own.includes(name)), [], 'a pack of another build');
                await page.evaluate(() => window.pedimora.offlineReady);
                await page.close();
                return own[0];
            };
            const firstA = await visit();
            assert.equal(firstA, table.packs[0].url);
            rmSync(served, {recursive: true});
            cpSync(buildB, served, {recursive: true});
            const homeOfB = siteTable(buildB).packs[0].url;
            assert.notEqual(homeOfB, firstA);
            let seen = await visit();
            for (let visits = 1; seen !== homeOfB && visits < 5; ++visits) seen = await visit();
            assert.equal(seen, homeOfB, 'the new build came');
        } finally {
            await browser.close();
            await server.close();
        }
    } finally {
        builds.remove();
        profile.remove();
    }
});
