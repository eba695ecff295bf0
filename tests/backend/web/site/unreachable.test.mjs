// A file of the page that cannot be fetched (the network dropped, a host
// that has not all of a build yet) must not leave a black page: whichever
// of the page's scripts did load shows the problem box, naming the file (a
// file of the program once it has failed three times, as it is asked again).
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {openGame, phone, siteAndBrowser, siteDir, siteFile, siteTable} from './harness.mjs';

const site = siteAndBrowser();

function pageScript(name) {
    const page = readFileSync(path.join(siteDir, 'index.html'), 'utf8');
    return page.match(new RegExp(`<script src="(${name}\\.[0-9a-f]+\\.js)"`))[1];
}

// Without page.js (which does nothing without packs.js) the program runs
// with nothing set up for it and stops at once: its own error, under the box.
const {program} = siteTable();
const files = [
    {file: program.script}, {file: program.wasm}, {file: pageScript('packs'), programStops: true},
    {file: pageScript('page'), programStops: true},
];
for (const {file, programStops = false} of files) {
    test(`an unreachable ${file} shows the problem box, naming it`, async () => {
        const context = await site.browser.newContext(phone);
        await context.route(siteFile(file), (route) => route.abort('internetdisconnected'));
        const page = await openGame(context, site.server.url, {}, {waitFor: null});
        await page.waitForFunction(() => !document.getElementById('problem').hidden, null, {timeout: 30_000});
        const told = await page.evaluate(() => document.getElementById('problem').textContent);
        assert.equal(told, `The game could not be loaded: ${file} did not arrive`);
        await page.waitForTimeout(500);
        assert.deepEqual(page.problems.filter((problem) => !(programStops && /Aborted/.test(problem))), []);
        await context.close();
    });
}
