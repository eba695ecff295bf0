// every-engine.mjs - the site tests that every browser engine runs
// (engines.mjs), each file on-<engine>.test.mjs calling siteTestsOn(): the
// launch and whole games against the native game's traces, pictures
// against its renderer's, the browser's language, a player's real gesture,
// held sound, the store, offline, the parental gate and every built sound.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, afterEach, before, test} from 'node:test';
import {blackEdges} from './black-edges.mjs';
import {chosenEngines, engineOffers, engineTest, launchEngine} from './engines.mjs';
import {
    assertDrawsAsNative, assertEveryBuiltSoundHeard, centre, designToPage, gateNumber, pictureQuery, programFile,
    readReplay, replaysDir, runNative, sceneNode, serveSite, temporaryFolder, treatFirstSpot, waitForExit,
    waitForOutput, waitUntil, withoutWaits, writeReplayToShare,
} from './harness.mjs';

// A portrait tablet-like window: a 768x1024 canvas for the game's 768x1024
// points.
const tablet = {width: 384, height: 512, scale: 2};

const gameState = () => ({output: window.pedimora.output, log: window.pedimora.log});

export function siteTestsOn(name) {
    if (!chosenEngines().includes(name)) {
        test(`${name}: the site tests`, {skip: 'SITE_ENGINES leaves this engine out'}, () => {});
        return;
    }
    const offers = engineOffers(name);
    const site = {server: null, engine: null};
    before(async () => {
        site.server = await serveSite();
        site.engine = await launchEngine(name);
    });
    after(async () => {
        await site.engine?.close();
        await site.server?.close();
    });
    // A failed test leaves its tab open; WebKitWebDriver, for one, takes
    // no new session while one is.
    const opened = [];
    afterEach(async () => {
        for (const tab of opened.splice(0)) await tab.close().catch(() => {});
    });

    // The game's page with the query's options (`search`), on a window of
    // `view` (in the suite's browser unless `engine` is another); waits for
    // the first scene unless `waitFor` says otherwise.
    async function openGame(search, {waitFor = 'scene HelloWorld', view = tablet, url = site.server.url,
        engine = site.engine} = {}) {
        const tab = await engine.open(`${url}index.html?${search}`, view);
        opened.push(tab);
        if (waitFor) await waitForOutput(tab, waitFor);
        return tab;
    }

    // The "tap to start" cover, where the page shows it: its centre, or null.
    const cover = (tab) => tab.evaluate(() => {
        const start = document.getElementById('start');
        const rect = start.getBoundingClientRect();
        return start.hidden ? null : {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
    });

    // A player's first tap takes the cover away, if the page shows one: it
    // shows once the first frame is drawn and the sound is known held.
    async function pastTheCover(tab) {
        await tab.waitFor(() => document.getElementById('loading').hidden
            && (window.pedimora.soundHeld || window.pedimora.audioStatus()?.state === 'running'),
        null, 'the page knows whether the sound is held');
        const start = await cover(tab);
        if (start) await tab.tap(start);
        await tab.waitFor(() => document.getElementById('start').hidden, null, 'the cover is gone');
    }

    const noProblems = async (tab) => {
        if (offers.capabilities.has('problems')) assert.deepEqual(tab.problems(), []);
    };

    engineTest(offers, 'the launch traces and logs as in the native game, on the real clock', {}, async () => {
        const tab = await openGame('trace=1&size=768x1024&until=3', {waitFor: null});
        assert.equal(await waitForExit(tab), 0);
        const native = runNative(['--headless', '--until', '3', '--trace', '--size', '768x1024']);
        const game = await tab.evaluate(gameState);
        assert.deepEqual(game.output, native.output);
        assert.deepEqual(game.log, native.log);
        await noProblems(tab);
    });

    // The page's virtual clock plays whole games as fast as it can: the very
    // games the native headless run plays, at the design's shape and at a
    // tall phone's, scene dumps along the way.
    for (const [leg, size] of [[1, '768x1024'], [2, '1080x1920'], [3, '768x1024'], [4, '1080x1920']]) {
        engineTest(offers, `the whole game for leg ${leg} at ${size} on the virtual clock traces as the native run`,
            {timeout: 600_000}, async () => {
                const replay = `whole_game_leg${leg}.replay`;
                const query = new URLSearchParams(
                    {trace: '1', size, headless: '1', until: '107', replay: `replays/${replay}`});
                for (const time of ['30', '63', '103']) query.append('dump-scene', time);
                const tab = await openGame(query.toString(), {waitFor: null});
                assert.equal(await waitForExit(tab, 500_000), 0);
                const native = runNative(['--headless', '--trace', '--size', size, '--until', '107',
                    '--dump-scene', '30', '--dump-scene', '63', '--dump-scene', '103',
                    '--replay', path.join(replaysDir, replay)]);
                assert.ok(native.output.some((line) => line.endsWith('scene ShowScreen')),
                    'the whole game, to its result');
                const game = await tab.evaluate(gameState);
                assert.deepEqual(withoutWaits(game.output), native.output);
                assert.deepEqual(game.log, native.log);
                    });
    }

    // The native software renderer and the engine's WebGL smooth pictures a
    // little differently; a picture upside down, mirrored, in the wrong
    // colours or blended wrongly is far off (page.test.mjs gives the
    // figures). Every screen, its pictures decoded by the browser, the
    // native ones by libpng.
    // The picture against the native renderer's (assertDrawsAsNative); WebGL
    // 1 where the engine can turn WebGL 2 off, in a browser of its own: the
    // page falls back to it.
    for (const {version, needs} of [{version: 2, needs: []}, {version: 1, needs: ['webgl1']}]) {
        engineTest(offers, `WebGL ${version} draws every screen as the native renderer does`, {needs},
            async () => {
                const engine = version === 2 ? site.engine : await launchEngine(name, {webgl1: true});
                try {
                    const tab = await openGame(pictureQuery(), {waitFor: null, engine});
                    await assertDrawsAsNative(tab, version);
                    await tab.close();
                } finally {
                    if (engine !== site.engine) await engine.close();
                }
            });
    }

    // The page chooses the language from the browser's own as the program
    // does (engine/languages.h): a region Traditional Chinese serves, a
    // language read from the right, and Norwegian's written forms.
    engineTest(offers, 'the page and the game choose the browser\'s language as the program does',
        {needs: ['locale']}, async () => {
            for (const [locale, chosen] of [['zh-TW', 'zh-Hant'], ['he-IL', 'he'], ['nn-NO', 'nb']]) {
                const engine = await launchEngine(name, {locale});
                try {
                    const tab = await openGame('headless=1&until=0.1', {waitFor: null, engine});
                    assert.equal(await waitForExit(tab), 0);
                    const seen = await tab.evaluate(() => ({
                        page: window.pedimoraPacks.language.code,
                        game: window.pedimora.log.find((line) => line.startsWith('language: ')),
                    }));
                    assert.equal(seen.page, chosen, locale);
                    assert.equal(seen.game, `language: ${chosen}`, locale);
                    await tab.close();
                } finally {
                    await engine.close();
                }
            }
        });

    // Each screen's backdrop runs on into the letterbox's bars: on a tall
    // phone's screen (bars above and below) and a laptop's (bars beside), no
    // row or column at an edge is all black, on the home screen nor in stage 1.
    for (const {what, view} of [{what: 'a tall phone', view: {width: 390, height: 844, scale: 2}},
        {what: 'a laptop', view: {width: 1366, height: 768, scale: 1}}]) {
        engineTest(offers, `on ${what}'s screen the bars show the home screen's and stage 1's backdrops`, {},
            async () => {
                const tab = await openGame('trace=1', {view});
                await pastTheCover(tab);
                const visible = await tab.evaluate(() => window.pedimora.visibleSize());
                const tapOn = async (name) =>
                    tab.tap(await designToPage(tab, centre(await sceneNode(tab, name)), visible));
                const none = {top: 0, bottom: 0, left: 0, right: 0};
                assert.deepEqual(blackEdges(await tab.screenshot()), none, 'the home screen');
                await tapOn('playButton');
                await waitForOutput(tab, 'scene LevelScreen');
                await tapOn('legButton[1]');
                await waitForOutput(tab, 'scene Level_1');
                const shown = await tab.evaluate(() => window.pedimora.gameTime());
                await tab.waitFor((time) => window.pedimora.gameTime() > time + 2.5, shown, 'stage 1 has come in');
                assert.deepEqual(blackEdges(await tab.screenshot()), none, 'stage 1');
                await noProblems(tab);
            });
    }

    // Touches where the engine sends the user's own, otherwise the mouse.
    engineTest(offers, 'a real gesture plays through the home screen to the first treated spot', {}, async () => {
        const tab = await openGame('trace=1&size=768x1024');
        await pastTheCover(tab);
        const touch = offers.capabilities.has('touch');
        await treatFirstSpot(tab, {
            tap: (at) => tab.tap(at),
            down: (at) => (touch ? tab.touch('start', 1, at) : tab.mouse('down', at)),
            move: (at) => (touch ? tab.touch('move', 1, at) : tab.mouse('move', at)),
            up: () => (touch ? tab.touch('end', 1) : tab.mouse('up')),
        });
        await noProblems(tab);
    });

    // Two fingers down at once, as the game records them: each a touch of
    // its own, numbered from 1, at its place in design units.
    engineTest(offers, 'two fingers at once reach the game as touches of their own', {needs: ['multi-touch']},
        async () => {
            const tab = await openGame('trace=1&size=768x1024&record=/touches.replay');
            await pastTheCover(tab);
            const visible = {width: 768, height: 1024};
            const at = (x, y) => designToPage(tab, {x, y}, visible);
            await tab.touch('start', 41, await at(100, 900));
            await tab.touch('start', 7, await at(700, 100));
            await tab.touch('move', 41, await at(150, 850));
            await tab.touch('end', 41);
            await tab.touch('end', 7);
            const expected = [['down', 100, 900, 1], ['down', 700, 100, 2], ['move', 150, 850, 1], ['up', 150, 850, 1],
                ['up', 700, 100, 2]];
            const recorded = async () => readReplay((await programFile(tab, '/touches.replay')).toString());
            await waitUntil(async () => (await recorded()).length >= expected.length, 'every touch is recorded')
                .catch(() => {});
            // Firefox, driven over BiDi, lists a finger that stays still in
            // the touchmove that another finger's start brings: a move to
            // where the finger is changes nothing in the game, and is left out.
            const last = new Map();
            const played = (await recorded()).filter((touch) => {
                const place = `${touch.x} ${touch.y}`;
                const still = touch.event === 'move' && last.get(touch.finger) === place;
                last.set(touch.finger, place);
                return !still;
            });
            assert.deepEqual(played.map((touch) => [touch.event, touch.finger]), expected.map(([event, , , finger]) =>
                [event, finger]), JSON.stringify(played));
            expected.forEach(([, x, y], i) => {
                // Within a CSS pixel: the engines report whole ones.
                assert.ok(Math.abs(played[i].x - x) <= 2.1 && Math.abs(played[i].y - y) <= 2.1,
                    JSON.stringify(played[i]));
            });
        });

    engineTest(offers, 'sound is held until the first gesture, "tap to start" shown, then runs', {needs: ['audio']},
        async () => {
            const tab = await openGame('trace=1', {waitFor: null});
            await tab.waitFor(() => window.pedimora.soundHeld, null, 'the page knows the sound is held');
            await waitForOutput(tab, 'scene HelloWorld');
            assert.equal(await tab.evaluate(() => window.pedimora.audioStatus().state), 'suspended');
            const start = await cover(tab);
            assert.ok(start, 'the cover shows');
            await tab.tap(start);
            await tab.waitFor(() => window.pedimora.audioStatus().state === 'running', null, 'the sound runs', 30_000);
            assert.equal(await tab.evaluate(() => document.getElementById('start').hidden), true, 'the cover is gone');
            await noProblems(tab);
            });

    // A key the game never writes, left as an earlier run could have left
    // it: only a store read in from IndexedDB at launch writes it back on the
    // next flush (the home screen flushes each time it is made).
    engineTest(offers, 'the store is kept in IndexedDB across a reload', {needs: ['storage']}, async () => {
        const tab = await openGame('trace=1');
        const saved = () => window.pedimora.storeSaves >= 1;
        await tab.waitFor(saved, null, 'the store is saved');
        await tab.evaluate(() => new Promise((resolve, reject) => {
            Module.FS.writeFile('/store/store.txt', 'pedimora-store 1\nLevelNo 7\nVisits 3\n');
            Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
        }));
        await tab.reload();
        await waitForOutput(tab, 'scene HelloWorld');
        await tab.waitFor(saved, null, 'the store is saved again');
        const kept = await tab.evaluate(() => new Promise((resolve, reject) => {
            const opening = indexedDB.open('/store');
            opening.onerror = () => reject(opening.error);
            opening.onsuccess = () => {
                const files = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA');
                const reading = files.get('/store/store.txt');
                reading.onsuccess = () => resolve(new TextDecoder().decode(reading.result.contents));
                reading.onerror = () => reject(reading.error);
            };
        }));
        assert.equal(kept, 'pedimora-store 1\nLevelNo 1\nVisits 3\n');
    });

    engineTest(offers, 'after one visit the game loads and plays with the server gone', {needs: ['offline']},
        async () => {
            const server = await serveSite();
            const tab = await openGame('trace=1&size=768x1024', {url: server.url});
            await tab.waitFor(() => window.pedimora.offlineReady, null, 'the service worker keeps the site');
            await server.close();
            // Another query than the first visit's: the page is found whatever its options.
            await tab.goto(`${server.url}index.html?trace=1&size=600x800`);
            await waitForOutput(tab, 'scene HelloWorld');
            await pastTheCover(tab);
            const play = centre(await sceneNode(tab, 'playButton'));
            await tab.tap(await designToPage(tab, play, {width: 600, height: 800}));
            await waitForOutput(tab, 'scene LevelScreen');
            const log = await tab.evaluate(() => window.pedimora.log);
            assert.ok(!log.some((line) => line.startsWith('missing')), log.join('\n'));
            await noProblems(tab);
            });

    engineTest(offers, 'Web Audio decodes every built sound to something heard', {}, async () => {
        await assertEveryBuiltSoundHeard(await openGame('trace=1', {waitFor: null}));
    });

    // The whole game for leg 1 on the real clock to the result screen's
    // share gate; its three keys tapped as a grown-up would, and the
    // browser's own rule for new tabs: one opens, at the share address (no
    // network here: only that it opens counts). share.test.mjs tries the
    // gate's corners on Chromium.
    engineTest(offers, 'the answered parental gate opens one tab', {timeout: 600_000}, async () => {
        const work = temporaryFolder('share');
        writeReplayToShare(work.folder);
        const server = await serveSite({'/cut/': work.folder});
        try {
            const tab = await openGame('trace=1&size=768x1024&replay=cut/to_share.replay', {url: server.url});
            // A grown-up at the gate has touched the page before.
            await pastTheCover(tab);
            await waitForOutput(tab, ' bridge share ', 400_000);
            // The gate takes touches half a second after it shows.
            const shown = await tab.evaluate(() => window.pedimora.gameTime());
            await tab.waitFor((time) => window.pedimora.gameTime() > time + 0.8, shown, 'the gate takes touches');
            const digits = await gateNumber(tab);
            assert.equal(digits.length, 3, JSON.stringify(digits));
            const visible = {width: 768, height: 1024};
            for (const digit of digits) {
                await tab.tap(await designToPage(tab, centre(await sceneNode(tab, `gateKey[${digit}]`)), visible));
            }
            await waitForOutput(tab, 'bridge openLink').catch(async (error) => {
                const {output, log} = await tab.evaluate(gameState);
                throw new Error(`${error.message}\n${output.slice(-12).join('\n')}\n${log.slice(-5).join('\n')}`);
            });
            const log = await tab.evaluate(() => window.pedimora.log);
            assert.ok(log.includes('bridge: the share page was opened'), log.join('\n'));
            assert.ok(!log.some((line) => line.includes('did not open')), log.join('\n'));
            for (const end = Date.now() + 10_000; (await tab.tabs()) < 2 && Date.now() < end;) {
                await new Promise((resolve) => setTimeout(resolve, 100));
            }
            await new Promise((resolve) => setTimeout(resolve, 1000));  // time for a second tab, which must not come
            assert.equal(await tab.tabs(), 2, 'the game and one new tab');
            await noProblems(tab);
        } finally {
            await server.close();
            work.remove();
        }
    });
}
