// site-bench.mjs - the browser site's figures, measured, never asserted:
// what the page downloads (gzipped), the time from navigation to the first
// frame, and frames per second in each stage of the whole game for leg 1
// at 768x1024, in Debian's headless Chromium (WebGL on SwiftShader).
//
//   node tools/web/site-bench.mjs        (after cmake --build build/web)
//
// Takes about two minutes: the whole game is played on the real clock.
import {readFileSync, readdirSync, statSync} from 'node:fs';
import {availableParallelism, loadavg} from 'node:os';
import path from 'node:path';
import {gzipSync} from 'node:zlib';
import {launchBrowser, openGame, serveSite, siteDir, waitForOutput} from './site-tests/harness.mjs';

function siteFiles(folder, prefix = '') {
    return readdirSync(folder).flatMap((name) => {
        const file = path.join(folder, name);
        return statSync(file).isDirectory() ? siteFiles(file, `${prefix}${name}/`) : [`${prefix}${name}`];
    });
}

const files = siteFiles(siteDir).map((name) => {
    const bytes = readFileSync(path.join(siteDir, name));
    return {name, bytes: bytes.length, gzipped: gzipSync(bytes, {level: 9}).length};
});
const megabytes = (bytes) => (bytes / 1e6).toFixed(2);
for (const file of files.sort((a, b) => b.gzipped - a.gzipped)) {
    console.log(`${file.name.padEnd(24)} ${megabytes(file.bytes).padStart(6)} MB, gzipped ${megabytes(file.gzipped)} MB`);
}
const total = files.reduce((sum, file) => sum + file.gzipped, 0);
console.log(`everything the page downloads, gzipped: ${megabytes(total)} MB`);

// The figures are only as good as the machine was quiet: say how busy it was.
const load = () => loadavg().map((value) => value.toFixed(1)).join(' ');
const loadBefore = load();
const server = await serveSite();
const browser = await launchBrowser({autoplay: true});
try {
    const starts = [];
    for (let run = 0; run < 5; ++run) {
        const context = await browser.newContext({viewport: {width: 768, height: 1024}});
        const page = await openGame(context, server.url, {size: '768x1024', trace: '0'}, {waitFor: null});
        await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
        starts.push(await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime));
        await context.close();
    }
    starts.sort((a, b) => a - b);
    console.log(`navigation to first frame: median ${starts[2].toFixed(0)} ms (of ${starts.map((t) => t.toFixed(0)).join(', ')})`);

    const context = await browser.newContext({viewport: {width: 768, height: 1024}});
    const page = await openGame(context, server.url, {size: '768x1024', replay: 'replays/whole_game_leg1.replay'});
    await page.evaluate(() => {
        window.frameTimes = [];
        const count = (time) => {
            window.frameTimes.push(time);
            requestAnimationFrame(count);
        };
        requestAnimationFrame(count);
    });
    const stages = [];
    for (const [scene, next] of [['Level_1', 'Level_2'], ['Level_2', 'Level_3'], ['Level_3', 'ShowScreen']]) {
        await waitForOutput(page, `scene ${scene}`, 120_000);
        const from = await page.evaluate(() => performance.now());
        await waitForOutput(page, `replace ${next}`, 120_000);
        const frames = await page.evaluate((start) => {
            const times = window.frameTimes.filter((time) => time >= start);
            return {count: times.length - 1, seconds: (times.at(-1) - times[0]) / 1000};
        }, from);
        stages.push(`${scene} ${(frames.count / frames.seconds).toFixed(1)} fps`);
    }
    console.log(`frames per second at 768x1024: ${stages.join(', ')}`);
    console.log(`load average (1, 5, 15 min) on ${availableParallelism()} cores: ${loadBefore} before, ${load()} after`);
} finally {
    await browser.close();
    await server.close();
}
