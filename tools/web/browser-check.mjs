// browser-check.mjs - checks that this machine's headless Chromium has what
// the game's browser build needs: WebGL that draws, Web Audio that decodes
// every sound the build makes (.mp3 and .m4a), and touch events from
// Playwright that reach the page, one per finger.
//
//   node tools/web/browser-check.mjs      (after the native build made the assets)
//
// Settings from the environment: PEDIMORA_ASSETS, the folder of built sounds
// (default build/default/assets); PEDIMORA_CHROMIUM, the browser
// (chromium.mjs). It serves tools/web/browser-check/ and the assets
// from 127.0.0.1 on a free port, prints one line per check and
// "N passed, N failed", and exits non-zero on a failure.
//
// Found on Debian bookworm (Chromium 156, playwright-core 1.66.1, node 20):
// - Playwright passes --headless, --no-sandbox, --enable-unsafe-swiftshader
//   and a fresh temporary --user-data-dir itself (launch(), not a persistent
//   context); chromium.mjs's flags keep Chromium off the GPU and the network.
// - WebGL 2 then runs on SwiftShader (ANGLE over Vulkan).
// - Sound: a page's AudioContext starts "suspended" and runs once a touch
//   ends (default autoplay policy; --autoplay-policy=user-gesture-required
//   lets it run at once). Playwright's page.evaluate() runs as a user
//   gesture, so a context made inside it runs at once: a check of the
//   autoplay rule must use a context that the page itself made. A page set
//   with page.setContent() (about:blank) is not held either.
// - Debian's /usr/bin/chromium wrapper prints "[: ...: unexpected operator"
//   on a machine where /dev/shm is mounted twice (its dev-shm test reads two
//   numbers); it is harmless there, since that test only matters when
//   /dev/shm is small.
import {execFileSync} from 'node:child_process';
import {readdirSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {chromiumFlags, findChromium} from './chromium.mjs';
import {startStaticServer} from './static-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.resolve(here, '../..');
const assets = path.resolve(top, process.env.PEDIMORA_ASSETS ?? 'build/default/assets');
// A hung browser must not hang the check (or CI) forever.
const wholeCheckSeconds = 120;

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
    if (ok) ++passed;
    else ++failed;
    console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ` (${detail})` : ''}`);
}

// The autoplay rule that the game's "tap to start" answers: a context the
// page made is held until a touch. This must run before any other touch.
async function checkSoundWaitsForTouch(page) {
    const before = await page.evaluate(() => window.pageAudio.state);
    await page.touchscreen.tap(10, 10);
    await page.waitForFunction(() => window.pageAudio.state === 'running', null, {timeout: 5_000}).catch(() => {});
    const after = await page.evaluate(() => window.pageAudio.state);
    check('sound is held until the first touch, and runs after it', before === 'suspended' && after === 'running',
        `${before} before, ${after} after`);
}

async function checkWebGL(page) {
    const gl = await page.evaluate(() => window.probeWebGL());
    const expected = [51, 102, 153, 255];  // the page's clear colour, 0.2 0.4 0.6 1
    const draws = gl !== null && gl.pixel.every((value, i) => Math.abs(value - expected[i]) <= 1);
    check('WebGL draws', draws, gl ? `WebGL ${gl.version}, ${gl.renderer}, textures up to ${gl.maxTextureSize}, ` +
        `pixel ${gl.pixel.join(' ')}` : 'no WebGL context');
}

// Every built sound: a file that does not decode, or decodes to silence,
// would be a sound the browser build cannot play.
async function checkSounds(page, server) {
    const sounds = readdirSync(assets).filter((name) => /\.(mp3|m4a)$/.test(name)).sort();
    check('the sounds to decode are there', sounds.includes('main.mp3') && sounds.some((name) => name.endsWith('.m4a')),
        `${sounds.length} in ${assets}`);
    for (const name of sounds) {
        const sound = await page.evaluate((url) => window.probeSound(url), `${server.url}assets/${encodeURIComponent(name)}`);
        check(`Web Audio decodes ${name}`, !sound.error && sound.duration > 0 && sound.peak > 0.001,
            sound.error ?? `${sound.duration.toFixed(3)} s, ${sound.channels} ch at ${sound.sampleRate} Hz, ` +
            `peak ${sound.peak.toFixed(3)}`);
    }
}

// Playwright's tap: one finger down and up at a place in CSS pixels.
async function checkTap(page) {
    await page.evaluate(() => { window.touchLog = []; });
    await page.touchscreen.tap(100, 200);
    const log = await page.evaluate(() => window.touchLog);
    const types = log.map((event) => event.type).join(' ');
    const start = log.find((event) => event.type === 'touchstart');
    const at = start?.changed[0];
    check('a tap reaches the page as touchstart and touchend at its place',
        types === 'touchstart touchend' && at?.x === 100 && at?.y === 200,
        `${types || 'no events'}${at ? ` at ${at.x},${at.y}` : ''}`);
}

// Two fingers through the DevTools protocol, as a pinch would come: each
// must be its own touch with its own identifier. Chromium sends one
// touchstart per finger (the second with both fingers down), one touchmove
// with both, and one touchend per finger.
async function checkTwoFingers(page) {
    await page.evaluate(() => { window.touchLog = []; });
    const cdp = await page.context().newCDPSession(page);
    const fingers = (dx) => [{x: 50 + dx, y: 300, id: 1}, {x: 250 - dx, y: 300, id: 2}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(0)});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(20)});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await cdp.detach();
    const log = await page.evaluate(() => window.touchLog);
    const ofType = (type) => log.filter((event) => event.type === type);
    const startedIds = new Set(ofType('touchstart').flatMap((event) => event.changed.map((touch) => touch.id)));
    const moved = ofType('touchmove').at(-1)?.changed ?? [];
    const movedTo = (x) => moved.some((touch) => touch.x === x && touch.y === 300);
    check('two fingers reach the page as two touches',
        startedIds.size === 2 && Math.max(...log.map((event) => event.touches)) === 2 && movedTo(70) && movedTo(230) &&
            ofType('touchend').at(-1)?.touches === 0,
        log.map((event) => `${event.type}[${event.changed.map((t) => `${t.id}@${t.x},${t.y}`).join(' ')}]`).join(' '));
}

async function main() {
    const executablePath = findChromium();
    const version = execFileSync(executablePath, ['--version'], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']}).trim();
    console.log(`${version}, playwright-core ${(await import('playwright-core/package.json', {with: {type: 'json'}})).default.version}, node ${process.version}`);
    const server = await startStaticServer({'/': path.join(here, 'browser-check'), '/assets/': assets});
    const browser = await chromium.launch({executablePath, headless: true, args: chromiumFlags, timeout: 60_000});
    try {
        const context = await browser.newContext({hasTouch: true, viewport: {width: 384, height: 512}});
        const page = await context.newPage();
        page.setDefaultTimeout(30_000);
        const problems = [];
        page.on('pageerror', (error) => problems.push(String(error)));
        await page.goto(`${server.url}index.html`);
        await checkSoundWaitsForTouch(page);
        await checkWebGL(page);
        await checkSounds(page, server);
        await checkTap(page);
        await checkTwoFingers(page);
        check('no script error on the page', problems.length === 0, problems.join('; '));
    } finally {
        await browser.close();
        await server.close();
    }
}

const deadline = setTimeout(() => {
    console.log(`FAILED: the check did not end within ${wholeCheckSeconds} s`);
    process.exit(1);
}, wholeCheckSeconds * 1000);
deadline.unref();
try {
    await main();
} catch (error) {
    check('the check ran', false, error.message);
}
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
