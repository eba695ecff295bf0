// The grown-up's words in the browser's language: with Chromium set to a
// language of the words table, the page fetches that language's pack of
// the gate's words and no other (nor does its service worker), says "tap
// to start" in it, and the game
// shows its words on the gate, tracing as the native game does with
// --lang; ?lang= in the address chooses another.
//
// The gate is reached on the virtual clock, by the whole game for leg 3
// cut before the touch that would give it up.
import assert from 'node:assert/strict';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {
    launchBrowser, openGame, phone, replaysDir, runNative, serveSite, siteTable, temporaryFolder, waitForExit,
    withoutWaits,
} from './harness.mjs';

const work = temporaryFolder('language');
writeFileSync(path.join(work.folder, 'to_share.replay'), readFileSync(path.join(replaysDir, 'whole_game_leg3.replay'),
    'utf8').split('\n').filter((line) => !line.startsWith('105.')).join('\n'));
let server;
let browser;
before(async () => {
    [server, browser] = await Promise.all([serveSite({'/cut/': work.folder}), launchBrowser()]);
});
after(async () => {
    await Promise.all([browser?.close(), server?.close()]);
    work.remove();
});

const gateRun = ['--headless', '--gate', '--seed', '3', '--size', '768x1024', '--until', '104.6', '--dump-scene',
    '104.5', '--trace'];

// Plays to the gate, and then waits for the service worker to keep the
// site; `packs` are the packs of words asked for by the page and the worker.
async function playToTheGate(locale, extra = {}) {
    const context = await browser.newContext({...phone, locale});
    const asked = [];
    context.on('request', (request) => asked.push(new URL(request.url()).pathname));
    const query = new URLSearchParams({headless: '1', gate: '1', seed: '3', size: '768x1024', until: '104.6',
        'dump-scene': '104.5', trace: '1', replay: 'cut/to_share.replay', ...extra});
    const page = await openGame(context, server.url, {}, {waitFor: null, search: query.toString()});
    assert.equal(await waitForExit(page, 300_000), 0);
    const seen = await page.evaluate(() => ({
        output: window.pedimora.output,
        log: window.pedimora.log,
        packs: window.pedimora.packsArrived,
        languages: navigator.languages,
        start: document.querySelector('#start .words').textContent,
        pageLang: document.documentElement.lang,
        problemDir: document.getElementById('problem').dir,
    }));
    assert.equal(await page.evaluate(() => window.pedimora.offlineReady), true);
    seen.wordPacks = [...new Set(asked.filter((file) => file.includes('/packs/words-'))
        .map((file) => file.match(/words-[^.]+/)[0]))];
    assert.deepEqual(page.problems, []);
    await context.close();
    return seen;
}

function gatePictures(output) {
    return [...output.join('\n').matchAll(/"picture": "(gate_(?:word_\d|comma|heading)[^"]*)"/g)]
        .map((match) => match[1]);
}

test('in a Japanese browser the page and the gate speak Japanese, and trace as the native game with --lang ja',
    async () => {
        const seen = await playToTheGate('ja-JP');
        assert.deepEqual(seen.languages, ['ja-JP']);
        assert.equal(seen.start, 'タップしてスタート');
        assert.equal(seen.pageLang, 'ja');
        assert.deepEqual(seen.packs.filter((pack) => pack.startsWith('words-')), ['words-ja'],
            'the pack of its words, and no other language');
        assert.deepEqual(seen.wordPacks, ['words-ja'], 'neither the page nor the worker asks for another');
        assert.ok(seen.log.includes('language: ja'), seen.log.join('\n'));
        const pictures = gatePictures(seen.output);
        assert.ok(pictures.length >= 6, pictures.join(' '));
        for (const picture of pictures) assert.match(picture, /\.ja\.png$/);
        assert.ok(pictures.includes('gate_heading.ja.png'));

        // The native run's end takes the gate's scene away, which a page,
        // whose run ends without taking its scene down, never says.
        const native = runNative([...gateRun, '--lang', 'ja', '--replay', path.join(work.folder, 'to_share.replay')]);
        const teardown = (line) => !line.includes('the parental gate was not passed (its scene ended)');
        assert.deepEqual(withoutWaits(seen.output), native.output.filter(teardown));
        assert.deepEqual(seen.log, native.log.filter(teardown));
    });

test('?lang= in the address chooses the language over the browser\'s', async () => {
    const seen = await playToTheGate('ja-JP', {lang: 'ar'});
    assert.deepEqual(seen.packs.filter((pack) => pack.startsWith('words-')), ['words-ar']);
    assert.deepEqual(seen.wordPacks, ['words-ar']);
    assert.ok(seen.log.includes('language: ar'), seen.log.join('\n'));
    assert.equal(seen.start, 'اضغط للبدء');
    assert.equal(seen.problemDir, 'rtl');
    for (const picture of gatePictures(seen.output)) assert.match(picture, /\.ar\.png$/);
});

// The page (packs.js) chooses the language from the browser's list, and
// the game shows the one it chose: for every language of the table, by its
// code, its code with a region and each tag it serves, as the program's own
// lookup does (tests/engine/languages_test.cpp), and for tags it serves
// through another.
test('the page and the game choose the same language from the browser\'s', async () => {
    // A region (ZZ, unknown) after a code that names none: the browser takes no second.
    const withRegion = (code) => (/-([A-Z]{2}|\d{3})$/.test(code) ? [] : [`${code}-ZZ`]);
    const cases = siteTable().languages.flatMap((language) =>
        [language.code, ...withRegion(language.code), ...language.serves].map((locale) => [locale, language.code]));
    cases.push(['pt-PT', 'pt-BR'], ['zh-CN', 'zh-Hans'], ['zh-SG', 'zh-Hans'], ['de-CH', 'de'], ['in-ID', 'id'],
        ['nn-NO', 'nb'], ['sr-RS', 'en']);
    const choose = async ([locale, chosen]) => {
        const context = await browser.newContext({...phone, locale});
        const page = await openGame(context, server.url, {}, {waitFor: null, search: 'headless=1&until=0.1'});
        assert.equal(await waitForExit(page), 0);
        const seen = await page.evaluate(() => ({
            page: window.pedimoraPacks.language.code,
            game: window.pedimora.log.find((line) => line.startsWith('language: ')),
        }));
        await context.close();
        assert.equal(seen.page, chosen, locale);
        assert.match(seen.game, new RegExp(`^language: ${chosen}\\b`), locale);
    };
    // A few pages at a time: each runs the program a moment.
    for (let next = 0; next < cases.length; next += 4) await Promise.all(cases.slice(next, next + 4).map(choose));
});
