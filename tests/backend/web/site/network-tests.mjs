// network-tests.mjs - the page on a failing network and a strange host, on
// every engine (network-on-<engine>.test.mjs calls networkTestsOn()): a
// request that stalls or never answers is given up and asked again without
// holding back the rest, a damaged or missing program is fetched again, a
// words pack that cannot be had leaves the game in English, one worker
// keeps a build whatever the language, the page and the program read the
// address alike, the inline table stays data whatever a translation holds,
// and a page whose style is refused says so. The faults come from a server
// of the test's own (faulty-server.mjs), so every engine meets the same.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, afterEach, before} from 'node:test';
import {chosenEngines, engineOffers, engineTest, launchEngine} from './engines.mjs';
import {startFaultyServer} from './faulty-server.mjs';
import {
    assembleSite, runNative, replaysDir, siteDir, siteTable, temporaryFolder, waitForExit, waitForOutput, withoutWaits,
} from './harness.mjs';
import {startStaticServer} from '../../../../tools/web/static-server.mjs';

const tablet = {width: 384, height: 512, scale: 2};
const table = siteTable();
const packNamed = (name) => table.packs.find((pack) => pack.name === name);
const preloaded = [table.program.wasm, table.program.script, table.packs[0].url];
const languageNamed = (code) => table.languages.find((language) => language.code === code);
const pageLog = (tab) => tab.evaluate(() => window.pedimora.log.filter((line) => line.startsWith('page: ')));
// offlineReady, polled: one wait that names itself if the worker never
// keeps the site.
async function offlineReady(tab) {
    await tab.evaluate(() => { window.pedimora.offlineReady.then((ready) => { window.offlineReadyWas = ready; }); });
    await tab.waitFor(() => window.offlineReadyWas !== undefined, null, 'the service worker keeps the site', 200_000);
    return tab.evaluate(() => window.offlineReadyWas);
}
const shownProblem = (tab) => tab.evaluate(() => {
    const problem = document.getElementById('problem');
    return problem.hidden ? null : problem.textContent;
});

export function networkTestsOn(name) {
    const offers = engineOffers(name);
    if (!chosenEngines().includes(name)) return;
    // WebKit does not hand a preloaded file to the fetch that asks for it
    // but asks again: the preload's request goes through unharmed, so that
    // the page's own meets the faults.
    const asPreloaded = (file, faults) => ((name === 'webkit' && preloaded.includes(file)) ? ['pass', ...faults] : faults);
    const run = {engine: null, servers: [], tabs: []};
    before(async () => {
        run.engine = await launchEngine(name);
    });
    after(() => run.engine?.close());
    afterEach(async () => {
        for (const tab of run.tabs.splice(0)) await tab.close().catch(() => {});
        for (const server of run.servers.splice(0)) await server.close();
    });
    async function serveWith(faults) {
        const server = await startFaultyServer(faults);
        run.servers.push(server);
        return server;
    }
    async function open(url, search) {
        const tab = await run.engine.open(`${url}index.html?${search}`, tablet);
        run.tabs.push(tab);
        return tab;
    }

    // The home pack never answers, the wasm, the program's script and the
    // legs' pack stall half way: each is given up at its deadline and asked
    // again, the waiting screen says the link is slow, and the replay then
    // plays the native run's very game.
    engineTest(offers, 'a request that stalls or never answers is asked again, and the packs behind it go on',
        {timeout: 300_000}, async () => {
            const server = await serveWith({
                [packNamed('home').url]: asPreloaded(packNamed('home').url, ['silent']), [table.program.wasm]: asPreloaded(table.program.wasm, ['stall']),
                [table.program.script]: asPreloaded(table.program.script, ['stall']), [packNamed('legs').url]: ['stall'],
            });
            const query = 'trace=1&size=768x1024&headless=1&until=12&replay=replays/whole_game_leg2.replay';
            const tab = await open(server.url, query);
            await tab.waitFor(() => !document.querySelector('#loading .slow')?.hidden, null,
                'the waiting screen says the link is slow', 30_000);
            const slowWords = await tab.evaluate(() => document.querySelector('#loading .slow').textContent);
            assert.equal(slowWords, 'The connection is slow: the page keeps trying');
            assert.equal(await waitForExit(tab, 200_000), 0);
            const native = runNative(['--headless', '--trace', '--size', '768x1024', '--until', '12', '--replay',
                path.join(replaysDir, 'whole_game_leg2.replay')]);
            assert.deepEqual(withoutWaits(await tab.evaluate(() => window.pedimora.output)), native.output);
            const log = await pageLog(tab);
            for (const [file, reason] of [[`the pack home`, 'no answer within 20 s'],
                [`the program's ${table.program.wasm}`, 'no byte for 10 s'],
                [`the program's ${table.program.script}`, 'no byte for 10 s'],
                ['the pack legs', 'no byte for 10 s']]) {
                assert.ok(log.some((line) => line.startsWith(`page: ${file} could not be loaded (${reason}`)),
                    `${file}: ${reason}\n${log.join('\n')}`);
            }
            const asked = (pack) => server.asked.map((url, i) => [url, i]).filter(([url]) => url === packNamed(pack).url)
                .map(([, i]) => i);
            assert.ok(asked('stage1')[0] < asked('legs')[1], 'stage 1 was asked for before the legs again');
            assert.equal(await shownProblem(tab), null);
        });

    // Damaged, missing and cut in turn until the test has seen the box name
    // the file; then it comes, the game starts and the box goes. (A
    // browser may ask for a preloaded file twice: which request meets
    // which fault is not the point.)
    for (const file of [table.program.wasm, table.program.script]) {
        engineTest(offers, `a damaged, missing or cut ${path.extname(file)} of the program is fetched again`,
            {timeout: 120_000}, async () => {
                let boxSeen = false;
                const faults = ['damaged', 'missing', 'cut'];
                const server = await serveWith({[file]: (n) => (boxSeen ? undefined : faults[n % faults.length])});
                const tab = await open(server.url, 'trace=1');
                await tab.waitFor(() => !document.getElementById('problem').hidden, null, 'the box', 60_000);
                assert.equal(await shownProblem(tab), `The game could not be loaded: ${file} did not arrive`);
                boxSeen = true;
                await waitForOutput(tab, 'scene HelloWorld');
                assert.equal(await shownProblem(tab), null);
                const log = await pageLog(tab);
                assert.ok(log.length >= 3 && log.every((line) => line.startsWith(`page: the program's ${file} could not`)),
                    log.join('\n'));
                for (const reason of [/damaged \(its SHA-256 differs\)/, /HTTP 404/]) {
                    assert.ok(log.some((line) => reason.test(line)), `${reason}\n${log.join('\n')}`);
                }
            });
    }

    engineTest(offers, 'a words pack that cannot be had leaves the gate in English, with no box, and the site kept',
        {needs: ['offline'], timeout: 300_000}, async () => {
            const words = languageNamed('ja').pack;
            const server = await serveWith({[words.url]: {always: 'missing'}});
            const tab = await open(server.url, 'trace=1&lang=ja');
            await waitForOutput(tab, 'scene HelloWorld');
            assert.equal(await offlineReady(tab), true);
            await tab.waitFor(() => window.pedimora.log.some((line) => line.includes('has not come')), null,
                'the log says the words have not come');
            assert.ok((await pageLog(tab)).includes('page: the pack words-ja has not come; the gate asks in English until it does'));
            assert.equal(await shownProblem(tab), null);
            assert.ok(!(await tab.evaluate(() => window.pedimora.packsArrived)).includes('words-ja'));
            const kept = await tab.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys())
                .map((request) => new URL(request.url).pathname.slice(1)));
            assert.ok(kept.includes(table.packs.at(-1).url) && !kept.includes(words.url), kept.join('\n'));
        });

    // A visit in Japanese, then one in French: the same worker keeps both
    // languages' packs, and no second worker of the build waits.
    engineTest(offers, 'one worker keeps a build, whatever the languages of its visits',
        {needs: ['offline'], timeout: 300_000}, async () => {
            const server = await serveWith({});
            const tab = await open(server.url, 'trace=1&lang=ja');
            assert.equal(await offlineReady(tab), true);
            await tab.goto(`${server.url}index.html?trace=1&lang=fr`);
            await waitForOutput(tab, 'scene HelloWorld');
            assert.equal(await offlineReady(tab), true);
            const worker = await tab.evaluate(async () => {
                const registration = await navigator.serviceWorker.getRegistration();
                const cache = await caches.open((await caches.keys())[0]);
                return {
                    script: new URL(registration.active.scriptURL).pathname, waiting: !!registration.waiting,
                    installing: !!registration.installing, caches: (await caches.keys()).length,
                    kept: (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)),
                };
            });
            assert.deepEqual([worker.script, worker.waiting, worker.installing, worker.caches],
                ['/service-worker.js', false, false, 1]);
            for (const code of ['ja', 'fr']) assert.ok(worker.kept.includes(languageNamed(code).pack.url), code);
        });

    // The program reads its options with the command line's parser, which
    // keeps the last of a repeated one; a NUL would end the value early
    // for the program and not for the page.
    engineTest(offers, 'the page and the program read the address by one rule', {timeout: 120_000}, async () => {
        const server = await serveWith({});
        const repeated = await open(server.url, 'trace=1&lang=ja&lang=fr');
        await waitForOutput(repeated, 'scene HelloWorld');
        assert.deepEqual(await repeated.evaluate(() => [window.pedimoraPacks.language.code,
            window.pedimora.log.find((line) => line.startsWith('language: '))]), ['fr', 'language: fr']);
        await run.tabs.pop().close();  // WebKitWebDriver drives one tab at a time
        const refused = await open(server.url, 'trace=1&lang=ja%00');
        assert.equal(await waitForExit(refused), 2);
        const seen = await refused.evaluate(() => ({code: window.pedimoraPacks.language.code,
            log: window.pedimora.log, fetched: window.pedimora.packsArrived}));
        assert.notEqual(seen.code, 'ja');
        assert.ok(seen.log.some((line) => line.includes('a control character in "lang=ja%00"')), seen.log.join('\n'));
    });

    // A host that sends the style with a type the browser refuses.
    engineTest(offers, 'a page whose style is refused says so and keeps its canvas in the window',
        {timeout: 120_000}, async () => {
            const styleFile = readFileSync(path.join(siteDir, 'index.html'), 'utf8')
                .match(/<link rel="stylesheet" href="([^"]+)"/)[1];
            const server = await serveWith({[styleFile]: {always: 'type:application/octet-stream'}});
            const tab = await open(server.url, 'trace=1');
            await waitForOutput(tab, 'scene HelloWorld');
            assert.equal(await shownProblem(tab), `The page's look did not arrive (${styleFile}): the game plays without it`);
            const sizes = await tab.evaluate(() => {
                const canvas = document.getElementById('canvas').getBoundingClientRect();
                const box = document.getElementById('problem').getBoundingClientRect();
                const seen = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
                return {canvas: [canvas.width, canvas.height], window: [innerWidth, innerHeight],
                    boxOnTop: seen?.id === 'problem'};
            });
            assert.ok(sizes.boxOnTop, 'the box shows over the canvas');
            assert.ok(sizes.canvas.every((side, i) => side > 0 && side <= sizes.window[i]), JSON.stringify(sizes));
        });

    // A translation that would end the inline table early, or start a
    // comment the page's parser never leaves: the page still plays, and
    // shows the words as written.
    engineTest(offers, 'a translation holding <!--<script> or </script> is shown as written, and the page plays',
        {timeout: 180_000}, async () => {
            const work = temporaryFolder('inert-table');
            try {
                const built = path.join(work.folder, 'site');
                const written = 'touchez <!--<script> pour </script> commencer';
                assembleSite(built, ({words}) => {
                    writeFileSync(words, readFileSync(words, 'utf8').replace(
                        'tap-to-start | tap to start | touchez pour commencer', `tap-to-start | tap to start | ${written}`));
                });
                assert.match(readFileSync(path.join(built, 'index.html'), 'utf8'), /touchez \\u003c!--\\u003cscript>/);
                const server = await startStaticServer({'/': built});
                run.servers.push(server);
                const tab = await open(server.url, 'trace=1&lang=fr');
                await waitForOutput(tab, 'scene HelloWorld');
                assert.equal(await tab.evaluate(() => document.querySelector('#start .words').textContent), written);
            } finally {
                work.remove();
            }
        });
}
