// A first visit on a slow network: the home screen draws before the later
// packs have come, a player who taps through at once waits at a
// transition and then plays on, a pack that fails or comes damaged is
// fetched again, and a new build never mixes its files with an old one's.
// Judged by order and content, never by time: where a pack must be late,
// the test holds it back itself.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {cpSync, mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {startStaticServer} from '../../../../tools/web/static-server.mjs';
import {
    TouchScreen, centre, designToPage, launchBrowser, launchPersistentBrowser, openGame, phone, readQuietly,
    replaysDir, runNative, sceneNode, siteAndBrowser, siteDir, siteTable, temporaryFolder, waitForExit, waitForOutput,
    waitUntil, withoutWaits,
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
    await context.route(`**/${packNamed(name).url}`, async (route) => {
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
    await context.route(`**/${legs.url}`, async (route) => {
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
    const tried = await page.evaluate(() => window.pedimora.log.filter((line) => line.startsWith('page: the pack')));
    assert.equal(tried.length, 3, tried.join('\n'));
    for (const [i, reason] of [/HTTP 500/, /cut short/, /damaged/].entries()) assert.match(tried[i], reason);
    await context.close();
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
        assembleChangedBuild(buildB);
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

// The python3 the build found, which has what the site's build step needs.
function buildsPython(build) {
    return readFileSync(path.join(build, 'CMakeCache.txt'), 'utf8').match(/^PEDIMORA_PYTHON:\w+=(.*)$/m)[1];
}

// The site made again by its own build step from the same program, with
// one asset changed: a new home pack, a new version of the worker.
function assembleChangedBuild(out) {
    const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../..');
    const build = path.dirname(siteDir);
    const assets = path.join(path.dirname(out), 'assets');
    cpSync(path.join(build, 'assets'), assets, {recursive: true});
    const manifest = path.join(assets, 'asset_manifest.tsv');
    writeFileSync(manifest, `# a newer build\n${readFileSync(manifest, 'utf8')}`);
    mkdirSync(out, {recursive: true});
    const made = spawnSync(buildsPython(build), [path.join(top, 'tools/web/assemble_site.py'), '--assets', assets,
        '--packs', path.join(top, 'assets/packs.txt'), '--program', path.join(build, 'program'),
        '--page', path.join(top, 'engine/backend/web/site'), '--icons', path.join(build, 'app/icon'), '--out', out],
    {encoding: 'utf8'});
    assert.equal(made.status, 0, made.stderr);
}
