// The key-value store kept by the browser: what the game flushes reaches
// IndexedDB, is read in again before the game starts after a reload, and is
// still there after the browser was closed and opened again on the same
// profile.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {launchPersistentBrowser, openGame, serveSite, temporaryFolder, waitForOutput} from './harness.mjs';

let server;
let profile;
before(async () => {
    server = await serveSite();
    profile = temporaryFolder('profile');
});
after(async () => {
    profile?.remove();
    await server?.close();
});

// The store's file as IndexedDB holds it (Emscripten's IDBFS: a database
// named after the folder, one record per file), or null.
async function keptInIndexedDb(page) {
    return page.evaluate(() => new Promise((resolve, reject) => {
        const opening = indexedDB.open('/store');
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
            const db = opening.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
            const reading = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/store/store.txt');
            reading.onsuccess = () => resolve(reading.result ? new TextDecoder().decode(reading.result.contents) : null);
            reading.onerror = () => reject(reading.error);
        };
    }));
}

// The home screen sets "LevelNo" to 1 and flushes each time it is made.
async function openAndWaitForTheSave(context) {
    const page = await openGame(context, server.url);
    await page.waitForFunction(() => window.pedimora.storeSaves >= 1, null, {polling: 50});
    return page;
}

test('the store survives a reload and a restart of the browser', async () => {
    let browser = await launchPersistentBrowser(profile.folder, {autoplay: true});
    try {
        const page = await openAndWaitForTheSave(browser);
        assert.equal(await keptInIndexedDb(page), 'pedimora-store 1\nLevelNo 1\n');

        // A key the game never writes, left as an earlier run could have
        // left it: only a store read in from IndexedDB at launch writes it
        // back on the next flush.
        await page.evaluate(() => new Promise((resolve, reject) => {
            Module.FS.writeFile('/store/store.txt', 'pedimora-store 1\nLevelNo 7\nVisits 3\n');
            Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
        }));
        await page.reload();
        await page.waitForFunction(() => window.pedimora.storeSaves >= 1, null, {polling: 50});
        assert.equal(await keptInIndexedDb(page), 'pedimora-store 1\nLevelNo 1\nVisits 3\n');
        await browser.close();

        browser = await launchPersistentBrowser(profile.folder, {autoplay: true});
        // Read before the game runs again, from another page of the site.
        const other = await browser.newPage();
        await other.goto(`${server.url}manifest.webmanifest`);
        assert.equal(await keptInIndexedDb(other), 'pedimora-store 1\nLevelNo 1\nVisits 3\n');
        const again = await openAndWaitForTheSave(browser);
        assert.equal(await again.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/store/store.txt'))),
            'pedimora-store 1\nLevelNo 1\nVisits 3\n');
        assert.deepEqual(again.problems, []);
    } finally {
        await browser.close();
    }
});

// A browser without IndexedDB (storage turned off), or one whose IndexedDB
// never answers (it happens after some browsers' updates until they are
// restarted), must not stop the game: Emscripten's own IndexedDB file system
// aborts the program on the first and waits for ever on the second. The
// store lives in memory instead, which the log and the trace say.
const brokenStorages = [
    {name: 'has no IndexedDB', breakIt: () => Object.defineProperty(window, 'indexedDB', {get: () => undefined})},
    // A request whose success and error never come.
    {name: 'never answers the IndexedDB open', breakIt: () => { IDBFactory.prototype.open = () => ({}); }},
];
for (const {name, breakIt} of brokenStorages) {
    test(`a browser that ${name} leaves the store in memory, logged, and the game plays`, async () => {
        const ownProfile = temporaryFolder('no-storage');
        const browser = await launchPersistentBrowser(ownProfile.folder, {autoplay: true});
        try {
            await browser.addInitScript(breakIt);
            const page = await openGame(browser, server.url, {}, {waitFor: 'store-unkept'});
            const game = await page.evaluate(() => ({log: window.pedimora.log, output: window.pedimora.output}));
            const told = game.log.filter((line) => line.startsWith("store: the browser's storage could not be read"));
            assert.equal(told.length, 1, game.log.join('\n'));
            assert.match(told[0], /nothing will be kept/);
            assert.ok(!game.output.some((line) => line.endsWith(' store-flush')), 'no flush claims to keep anything');
            assert.ok(game.output.some((line) => line.endsWith(' scene HelloWorld')));
            assert.deepEqual(page.problems, []);
        } finally {
            await browser.close();
            ownProfile.remove();
        }
    });
}

// A store file far larger than any store (2 MB, as a damaged or planted
// record could be) is neither read nor copied nor replaced: the log says so
// once, naming it, no flush claims to keep anything, and the game plays.
test('a store file larger than a store can be is left as it is, logged, and the game plays', async () => {
    const ownProfile = temporaryFolder('large-store');
    const browser = await launchPersistentBrowser(ownProfile.folder, {autoplay: true});
    try {
        const page = await openAndWaitForTheSave(browser);
        const large = 2 << 20;
        await page.evaluate((bytes) => new Promise((resolve, reject) => {
            Module.FS.writeFile('/store/store.txt', 'pedimora-store 1\nLevelNo 7\n'.padEnd(bytes, '\n'));
            Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
        }), large);
        await page.reload();
        await waitForOutput(page, 'store-unkept');
        const game = await page.evaluate(() => ({log: window.pedimora.log, output: window.pedimora.output}));
        const told = game.log.filter((line) => line.startsWith('store /store/store.txt'));
        assert.equal(told.length, 1, game.log.join('\n'));
        assert.match(told[0], /cannot be read \(it holds 2097152 bytes, more than the 1048576 a store may\).*nothing will be kept/);
        assert.ok(!game.output.some((line) => line.endsWith(' store-flush')), 'no flush claims to keep anything');
        assert.ok(game.output.some((line) => line.endsWith(' scene HelloWorld')));
        assert.equal((await keptInIndexedDb(page)).length, large, 'the file is left as it was');
        assert.deepEqual(await page.evaluate(() => Module.FS.readdir('/store').filter((name) => !name.startsWith('.'))),
            ['store.txt'], 'nothing copied beside it');
        assert.deepEqual(page.problems, []);
    } finally {
        await browser.close();
        ownProfile.remove();
    }
});
