// site-bench.mjs - the browser site's figures, each beside its floor and its
// goal, measured, never asserted, in Debian's headless Chromium (WebGL on
// SwiftShader):
//   - a parent's first visit on a phone (phone-profile.mjs: Lighthouse's
//     mobile network and a processor four times slower): the home screen's
//     first frame, a tap on play the moment it shows, a player who taps play
//     at 3 s and a leg as soon as the legs show, the bytes before the first
//     frame and in the first 30 s (counted at the server: page and worker
//     together), and a second visit from the worker's cache;
//   - the same first frame on this machine's loopback, unthrottled;
//   - what a frame costs: a whole game on the virtual clock in the page (its
//     ticks, no drawing), and in each stage of the whole game for leg 1 at
//     768x1024 on the real clock the frames per second and the game's own
//     work a frame, which tells a slower build of the program.
// The floor of a visit's time is the bytes it needs over the bandwidth plus
// its round trips; of the bytes sent, the site's own compressed size.
// Lighthouse's four scores and its times on its own mobile profile
// (lighthouse-scores.mjs) follow the figures.
//
//   node tools/web/site-bench.mjs        (after cmake --build build/web)
//   node tools/web/site-bench.mjs --before OLD_SITE
//
// With --before, the same figures of another build of the site (a copy of
// build/web/site made before a change) are measured in the same run, one
// site after the other on the same machine, and shown beside these. Takes
// about five minutes a site.
import {spawn} from 'node:child_process';
import {readdirSync, statSync} from 'node:fs';
import {availableParallelism, loadavg} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {lighthouseScores} from './lighthouse-scores.mjs';
import {phoneNetwork, phoneProfile} from './phone-profile.mjs';
import {
    TouchScreen, centre, designToPage, launchBrowser, openGame, phone, sceneNode, serveSite, settledNode, siteDir,
    siteTable,
    waitForExit, waitForOutput,
} from '../../tests/backend/web/site/harness.mjs';

const phoneScreen = {hasTouch: true, isMobile: true, viewport: {width: 390, height: 844}, deviceScaleFactor: 3};
const seconds = (milliseconds) => `${(milliseconds / 1000).toFixed(2)} s`;
const kilobytes = (bytes) => `${(bytes / 1000).toFixed(0)} kB`;
const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// What each file of the site costs on the wire: its best compressed copy.
const table = siteTable();
function sentSize(name) {
    const file = path.join(siteDir, name);
    for (const extension of ['.br', '.gz']) {
        try {
            return statSync(file + extension).size;
        } catch {
            // no copy of this kind
        }
    }
    return statSync(file).size;
}
function siteFiles(folder, prefix = '') {
    return readdirSync(folder).flatMap((name) => {
        const file = path.join(folder, name);
        if (statSync(file).isDirectory()) return siteFiles(file, `${prefix}${name}/`);
        return /\.(br|gz)$/.test(name) ? [] : [`${prefix}${name}`];
    });
}
const everyFile = siteFiles(siteDir);
// A visit fetches one language's words, its player's: the bench's browser
// speaks English, whose words come with the result's pack.
const otherLanguagesPacks = new Set(table.languages.filter((language) => language.pack).map((language) =>
    language.pack.url));
const visitFiles = everyFile.filter((name) => !otherLanguagesPacks.has(name));
const siteBytes = visitFiles.reduce((sum, name) => sum + sentSize(name), 0);
const pageFile = (pattern) => everyFile.find((name) => pattern.test(name));
const firstFrameFiles = ['index.html', pageFile(/^packs\..*\.js$/), pageFile(/^page\..*\.js$/), table.program.script,
    table.program.wasm, table.packs[0].url];
const firstFrameBytes = firstFrameFiles.reduce((sum, name) => sum + sentSize(name), 0);
const legsBytes = sentSize(table.packs[1].url);
const bandwidth = phoneNetwork.downloadThroughput / 1000;  // bytes a millisecond
// The page, then its scripts and the wasm with the first pack behind it:
// the line busy throughout, a round trip for each of the two.
const firstFrameFloor = firstFrameBytes / bandwidth + 2 * phoneNetwork.latency;
// ...then the legs' pack behind them, and the button's press before the
// game leaves the home screen (0.6 s of the game's own).
const tapFloor = (firstFrameBytes + legsBytes) / bandwidth + 3 * phoneNetwork.latency + 600;

const timeout = (milliseconds) => new Promise((resolve, reject) =>
    setTimeout(() => reject(new Error(`timed out after ${milliseconds} ms`)), milliseconds));

async function firstFrameAt(page) {
    await page.waitForFunction(() => performance.getEntriesByName('pedimora-first-frame').length > 0, null,
        {timeout: 120_000, polling: 50});
    return page.evaluate(() => performance.getEntriesByName('pedimora-first-frame')[0].startTime);
}

// The moment, in the page's milliseconds, a line of the output holds `text`.
async function outputAt(page, text) {
    await page.waitForFunction((wanted) => window.pedimora.output.some((line) => line.includes(wanted)), text,
        {timeout: 120_000, polling: 20});
    return page.evaluate(() => performance.now());
}

// Where the play button and leg 1 are drawn on the phone's screen, found
// on an unthrottled page beforehand, so that a tap costs the visit nothing.
async function placesOnThePhone(browser, server) {
    const context = await browser.newContext(phoneScreen);
    const page = await openGame(context, server.url, {});
    const visible = await page.evaluate(() => window.pedimora.visibleSize());
    const places = {play: await designToPage(page, centre(await sceneNode(page, 'playButton')), visible)};
    const fingers = await TouchScreen.on(page);
    await fingers.tap(1, places.play);
    await waitForOutput(page, 'scene LevelScreen');
    places.leg = await designToPage(page, centre(await settledNode(page, 'legButton[1]')), visible);
    await context.close();
    return places;
}

// A first visit on the phone profile: the first frame, and play tapped at
// `tapAt` (the moment the first frame shows when null), then leg 1 as soon
// as the legs show. The page tells the bench of its first frame at once.
// The requests of a page that have not ended yet, as the DevTools protocol
// tells of them: {requestId: url}.
function requestsInFlight(cdp) {
    const inFlight = new Map();
    cdp.on('Network.requestWillBeSent', (event) => inFlight.set(event.requestId, event.request.url));
    for (const ended of ['Network.loadingFinished', 'Network.loadingFailed']) {
        cdp.on(ended, (event) => inFlight.delete(event.requestId));
    }
    return inFlight;
}

// A step of a visit, named in the error of one that times out or fails,
// with what the page still waited for.
async function step(name, inFlight, body) {
    try {
        return await body();
    } catch (error) {
        const waiting = [...inFlight.values()].map((url) => new URL(url).pathname).join(', ') || 'nothing';
        throw new Error(`the first visit's step "${name}" failed: ${error.message.split('\n')[0]}\n` +
            `  in flight then: ${waiting}`);
    }
}

async function firstVisit(browser, server, sent, places, tapAt) {
    const context = await browser.newContext(phoneScreen);
    const page = await context.newPage();
    let firstFrameShown;
    const shownNow = new Promise((resolve) => { firstFrameShown = resolve; });
    await page.exposeBinding('benchFirstFrame', () => firstFrameShown());
    // In the page itself, so that nothing of the bench's own way there
    // counts: when the finger lands, and the first frame after the game
    // has answered it.
    await page.addInitScript(() => {
        new PerformanceObserver((marks) => {
            if (marks.getEntriesByName('pedimora-first-frame').length) window.benchFirstFrame();
        }).observe({type: 'mark'});
        window.benchTimes = {};
        document.addEventListener('touchstart', (event) => { window.benchTimes.touched ??= event.timeStamp; },
            {capture: true});
        const watch = (time) => {
            if (window.pedimora?.output.some((line) => line.includes('effect Button.m4a'))) window.benchTimes.answered = time;
            else requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
    });
    const cdp = await phoneProfile(page);
    const inFlight = requestsInFlight(cdp);
    let bytesBeforeFirstFrame = 0;
    let shown = false;
    cdp.on('Network.loadingFinished', (event) => {
        if (!shown) bytesBeforeFirstFrame += event.encodedDataLength;
    });
    sent.bytes = 0;
    await page.goto(`${server.url}index.html?trace=1`, {waitUntil: 'commit'});
    await step('the first frame', inFlight, () => Promise.race([shownNow, timeout(120_000)]));
    shown = true;
    const contentfulPaint = await page.evaluate(() =>
        performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN);
    const fingers = await TouchScreen.on(page);
    if (tapAt !== null) await page.waitForFunction((at) => performance.now() >= at, tapAt, {polling: 20});
    await fingers.tap(1, places.play);
    const firstFrame = await firstFrameAt(page);
    await step('the tap on play answered', inFlight,
        () => page.waitForFunction(() => window.benchTimes.answered !== undefined, null, {timeout: 60_000}));
    const {touched, answered} = await page.evaluate(() => window.benchTimes);
    const legsComing = await step('replace LevelScreen', inFlight, () => outputAt(page, 'replace LevelScreen'));
    await step('scene LevelScreen', inFlight, () => waitForOutput(page, 'scene LevelScreen'));
    // Where the leg's button has come to rest on this page too: it slides
    // in, and a tap on it still moving would miss.
    await step('the leg button settles', inFlight, () => settledNode(page, 'legButton[1]'));
    await fingers.tap(1, places.leg);
    await step('replace Level_1', inFlight, () => waitForOutput(page, 'replace Level_1'));
    const stageWait = await page.evaluate(() => {
        const wait = window.pedimora.waits.find((w) => w.scene === 'Level_1');
        return wait ? wait.to - wait.from : 0;
    });
    await page.waitForFunction(() => performance.now() >= 30_000, null, {timeout: 60_000, polling: 200});
    const bytesIn30s = sent.bytes;
    await page.evaluate(() => window.pedimora.offlineReady);
    return {context, firstFrame, contentfulPaint, touched, answered, legsComing, stageWait, bytesBeforeFirstFrame,
        bytesIn30s};
}

async function secondVisit(context, server) {
    const page = await context.newPage();
    await phoneProfile(page);
    await page.goto(`${server.url}index.html`, {waitUntil: 'commit'});
    return firstFrameAt(page);
}

// This site's figures: [figure, measured, floor, goal] each.
async function measureSite() {
    const sent = {bytes: 0};
    const server = await serveSite({}, {onSent: (_, bytes) => { sent.bytes += bytes; }});
    const browser = await launchBrowser({autoplay: true});
    const rows = [];
    try {
        const places = await placesOnThePhone(browser, server);
        const visits = [];
        for (const tapAt of [null, 3000]) {
            const visit = await firstVisit(browser, server, sent, places, tapAt);
            visit.second = await secondVisit(visit.context, server);
            await visit.context.close();
            visits.push(visit);
        }
        const [atOnce, atThree] = visits;
        const firstFrames = visits.map((visit) => visit.firstFrame);
        rows.push(['first visit: first contentful paint', seconds(median(visits.map((visit) => visit.contentfulPaint))),
            seconds(2 * phoneNetwork.latency), '-']);
        rows.push(['first visit: navigation to the home screen\'s first frame',
            `${seconds(median(firstFrames))} (${firstFrames.map(seconds).join(', ')})`, seconds(firstFrameFloor), '<= 1.8 s']);
        rows.push(['first visit: a tap on play the moment it shows is answered (its press and sound drawn)',
            `${seconds(atOnce.answered)} (the finger landed at ${seconds(atOnce.touched)})`, seconds(firstFrameFloor),
            '<= 2.3 s']);
        rows.push(['first visit: ...and the leg selection starts coming in (replace LevelScreen)',
            seconds(atOnce.legsComing), seconds(tapFloor), '-']);
        rows.push(['first visit: tap play at 3 s, then a leg: stage 1 waits', seconds(atThree.stageWait), '0 s', '<= 2 s']);
        rows.push(['bytes before the first frame', kilobytes(atOnce.bytesBeforeFirstFrame), kilobytes(firstFrameBytes),
            '<= 250 kB']);
        rows.push(['bytes sent in a first visit\'s first 30 s, page and worker together',
            megabytes(Math.max(atOnce.bytesIn30s, atThree.bytesIn30s)), megabytes(siteBytes), '<= the site']);
        rows.push(['everything the site downloads, compressed (one language\'s words)', megabytes(siteBytes), '-',
            '<= 1.15 MB']);
        rows.push(['second visit: first frame', seconds(median(visits.map((visit) => visit.second))), '-', '<= 0.6 s']);

        const starts = [];
        for (let run = 0; run < 5; ++run) {
            const context = await browser.newContext({viewport: {width: 768, height: 1024}});
            const page = await openGame(context, server.url, {size: '768x1024', trace: '0'}, {waitFor: null});
            starts.push(await firstFrameAt(page));
            await context.close();
        }
        rows.push(['loopback, unthrottled: navigation to the first frame', `${median(starts).toFixed(0)} ms`, '-',
            '< 1.5 s']);

        const context = await browser.newContext(phone);
        const page = await openGame(context, server.url, {}, {waitFor: null, search: new URLSearchParams({
            headless: '1', until: '107', size: '768x1024', replay: 'replays/whole_game_leg1.replay'}).toString()});
        const from = await page.evaluate(() => performance.now());
        await waitForExit(page, 300_000);
        const wholeGame = (await page.evaluate(() => performance.now())) - from;
        rows.push(['a whole game on the virtual clock in the page (leg 1, 107 s of game)', seconds(wholeGame), '-', '-']);
        await context.close();

        const stages = await stageFrameRates(browser, server);
        rows.push(['frames per second at 768x1024, stages 1, 2, 3', stages.map((s) => s.rate.toFixed(1)).join(', '),
            '-', '60']);
        rows.push(['the game\'s own work a frame (ticks, draw list, WebGL calls), stages 1, 2, 3',
            stages.map((s) => `${s.work.toFixed(2)} ms`).join(', '), '-', '-']);
    } finally {
        await browser.close();
    }
    try {
        // A browser of its own, with nothing else running.
        const scores = await lighthouseScores(`${server.url}index.html`);
        rows.push(['Lighthouse, mobile, DevTools throttling: performance / accessibility / best practices / SEO',
            [scores.performance, scores.accessibility, scores.bestPractices, scores.seo].join(' / '), '-',
            '>= 95 / 100 / 100 / 100']);
        rows.push(['Lighthouse: first contentful paint (562.5 ms round trips, 1.47 Mbit/s)',
            seconds(scores.firstContentfulPaint), '-', '<= 1.5 s']);
        rows.push(['Lighthouse: largest contentful paint, speed index, total blocking time',
            `${seconds(scores.largestContentfulPaint)}, ${seconds(scores.speedIndex)}, ` +
            `${scores.totalBlockingTime.toFixed(0)} ms`, '-', '-']);
        rows.push(['Lighthouse: what kept a score from 100', scores.failed.join(', ') || 'nothing', '-', '-']);
    } finally {
        await server.close();
    }
    return rows;
}

// Each site is measured by a run of this script of its own, which writes its
// rows as JSON: the harness reads the site's folder once, when it loads.
function measuredInAProcess(site) {
    return new Promise((resolve, reject) => {
        const child = spawn(process.execPath, [fileURLToPath(import.meta.url)], {
            env: {...process.env, PEDIMORA_SITE: path.resolve(site), PEDIMORA_BENCH_ROWS: '1'},
            stdio: ['ignore', 'pipe', 'inherit'],
        });
        let output = '';
        child.stdout.on('data', (piece) => { output += piece; });
        child.on('error', reject);
        child.on('exit', (code) => (code === 0 ? resolve(JSON.parse(output)) : reject(new Error(
            `measuring ${site} failed (exit code ${code})`))));
    });
}

if (process.env.PEDIMORA_BENCH_ROWS) {
    process.stdout.write(JSON.stringify(await measureSite()));
    process.exit(0);
}
const load = () => loadavg().map((value) => value.toFixed(1)).join(' ');
const loadBefore = load();
const beforeAt = process.argv.indexOf('--before');
const before = beforeAt >= 0 ? await measuredInAProcess(process.argv[beforeAt + 1]) : null;
const rows = await measuredInAProcess(siteDir);
const columns = before ? ['figure', 'before', 'measured', 'floor', 'goal'] : ['figure', 'measured', 'floor', 'goal'];
const shown = rows.map((row) => {
    if (!before) return row;
    const old = before.find((other) => other[0] === row[0]);
    return [row[0], old ? old[1] : '-', ...row.slice(1)];
});
const widths = columns.map((_, column) => Math.max(...shown.map((row) => row[column].length), 6));
console.log(`| ${columns.map((h, i) => h.padEnd(widths[i])).join(' | ')} |`);
console.log(`|${widths.map((width) => '-'.repeat(width + 2)).join('|')}|`);
for (const row of shown) console.log(`| ${row.map((cell, i) => cell.padEnd(widths[i])).join(' | ')} |`);
console.log(`load average (1, 5, 15 min) on ${availableParallelism()} cores: ${loadBefore} before, ${load()} after`);


async function stageFrameRates(browser, server) {
    const context = await browser.newContext({viewport: {width: 768, height: 1024}});
    const page = await openGame(context, server.url, {size: '768x1024', replay: 'replays/whole_game_leg1.replay'});
    // Emscripten's main loop calls these around each of the game's frames.
    await page.evaluate(() => {
        window.frameTimes = [];
        window.frameWork = [];
        let started = 0;
        Module.preMainLoop = () => { started = performance.now(); };
        Module.postMainLoop = () => {
            window.frameTimes.push(started);
            window.frameWork.push(performance.now() - started);
        };
    });
    const rates = [];
    for (const [scene, next] of [['Level_1', 'Level_2'], ['Level_2', 'Level_3'], ['Level_3', 'ShowScreen']]) {
        await waitForOutput(page, `scene ${scene}`, 120_000);
        const start = await page.evaluate(() => performance.now());
        await waitForOutput(page, `replace ${next}`, 120_000);
        rates.push(await page.evaluate((since) => {
            const first = window.frameTimes.findIndex((time) => time >= since);
            const times = window.frameTimes.slice(first);
            const work = window.frameWork.slice(first);
            const rate = (times.length - 1) / ((times.at(-1) - times[0]) / 1000);
            return {rate, work: work.reduce((sum, ms) => sum + ms, 0) / work.length};
        }, start));
    }
    await context.close();
    return rates;
}
