// harness.mjs - what the site's tests share: the built site served on
// 127.0.0.1, Debian's Chromium driven by playwright-core, the game's page
// opened with options in its address, and places on the page found from the
// game's own scene dump.
//
// The site is build/web/site (PEDIMORA_SITE names another), the native game
// build/default/pedimora (PEDIMORA_NATIVE), for the tests that compare the
// two.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {chromiumFlags, findChromium} from '../../../../tools/web/chromium.mjs';
import {startStaticServer} from '../../../../tools/web/static-server.mjs';
import {startedOnceMore} from './displays.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../..');
export const siteDir = path.resolve(top, process.env.PEDIMORA_SITE ?? 'build/web/site');
export const nativeGame = path.resolve(top, process.env.PEDIMORA_NATIVE ?? 'build/default/pedimora');
export const replaysDir = path.join(top, 'tests/replays');
export const designSize = {width: 768, height: 1024};

// The site, and the repository's replays under /replays/ for the runs that
// play one. extraMounts adds more: {'/native/': folder}; options go to the
// server (static-server.mjs).
export async function serveSite(extraMounts = {}, options = {}) {
    return startStaticServer({'/': siteDir, '/replays/': replaysDir, ...extraMounts}, options);
}

// The built site's table (tools/web/assemble_site.py): its program and its
// packs, each {name, screen, url, bytes, sha256, files: [[name, start, end]]}.
export function siteTable(folder = siteDir) {
    const page = readFileSync(path.join(folder, 'index.html'), 'utf8');
    return JSON.parse(page.match(/<script type="application\/json" id="site-table">(.*?)<\/script>/s)[1]);
}

// A browser of its own for each test file. Sound is held until a touch, as
// on a first visit to a site, unless autoplay is asked for. Playwright lets
// every page open tabs as it likes unless popupBlocking asks for the
// browser's own rule.
export async function launchBrowser({autoplay = false, popupBlocking = false, args = []} = {}) {
    return startedOnceMore('chromium', () => chromium.launch({
        executablePath: findChromium(),
        args: [...chromiumFlags, ...(autoplay ? ['--autoplay-policy=no-user-gesture-required'] : []), ...args],
        ignoreDefaultArgs: popupBlocking ? ['--disable-popup-blocking'] : [],
        timeout: 60_000,
    }));
}

// Kept between runs of the browser, for the tests of what the browser keeps.
export async function launchPersistentBrowser(profileDir, {autoplay = false} = {}) {
    return startedOnceMore('chromium', () => chromium.launchPersistentContext(profileDir, {
        executablePath: findChromium(),
        args: [...chromiumFlags, ...(autoplay ? ['--autoplay-policy=no-user-gesture-required'] : [])],
        ...phone,
        timeout: 60_000,
    }));
}

// A portrait tablet-like window: 384x512 CSS pixels at twice the density, a
// 768x1024 canvas; the game's 768x1024 points then fill it exactly.
// Serves the site and launches a browser once for the tests of a file, from
// before its first test to after its last:
//   const site = siteAndBrowser();
//   test('...', async () => { const context = await site.browser.newContext(phone); ... site.server.url ... });
export function siteAndBrowser() {
    const site = {server: null, browser: null};
    before(async () => {
        site.server = await serveSite();
        site.browser = await launchBrowser({autoplay: true});
    });
    after(async () => {
        await site.browser?.close();
        await site.server?.close();
    });
    return site;
}

export const phone = {hasTouch: true, viewport: {width: 384, height: 512}, deviceScaleFactor: 2};

// Playwright's route for a file of the site whatever the address's query:
// the page asks again for a file at FILE?try=N (packs.js).
export const siteFile = (file) => (url) => url.pathname.endsWith(`/${file}`);

export function temporaryFolder(name) {
    const folder = mkdtempSync(path.join(tmpdir(), `pedimora-${name}-`));
    return {folder, remove: () => rmSync(folder, {recursive: true, force: true})};
}

// Opens the game with the query's options (trace=1 unless said otherwise;
// `search` gives the whole query instead, for repeated options) and waits
// for the line of its output `waitFor`, the first scene unless said
// otherwise. Script errors on the page and whatever its Content Security
// Policy refused are kept in page.problems.
export async function openGame(context, url, query = {}, {waitFor = 'scene HelloWorld', search} = {}) {
    const page = await context.newPage();
    page.setDefaultTimeout(60_000);
    page.problems = [];
    page.on('pageerror', (error) => page.problems.push(String(error)));
    page.on('console', (message) => {
        if (/Content Security Policy|policy violation/.test(message.text())) page.problems.push(message.text());
    });
    await page.addInitScript(() => document.addEventListener('securitypolicyviolation', (event) => {
        console.error(`policy violation: ${event.violatedDirective} refused ${event.blockedURI}`);
    }));
    search ??= new URLSearchParams({trace: '1', ...query}).toString();
    await page.goto(`${url}index.html?${search}`);
    if (waitFor) await waitForOutput(page, waitFor);
    return page;
}

// Reads the page without counting as the player: Playwright's own
// evaluate() runs as a user gesture, which lets a held AudioContext start.
// `expression` is JavaScript whose value comes back (JSON-like).
export async function readQuietly(page, expression) {
    const cdp = await page.context().newCDPSession(page);
    try {
        const {result, exceptionDetails} = await cdp.send('Runtime.evaluate',
            {expression, returnByValue: true, awaitPromise: true, userGesture: false});
        if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
        return result.value;
    } finally {
        await cdp.detach();
    }
}

// Waits until a line of the game's standard output holds `text`. The
// timeouts here are generous: on a loaded machine the page may draw a few
// frames a second, and only a hung page should fail for being slow.
export async function waitForOutput(page, text, timeout = 60_000) {
    await page.waitForFunction((wanted) => window.pedimora.output.some((line) => line.includes(wanted)), text,
        {timeout, polling: 50});
}

// Waits until the game has played `seconds` more of its own time: what a
// touch did shows only after the game's next ticks, however slowly a loaded
// machine runs them. Reads the page as the player would (see readQuietly).
export async function waitForGameTime(page, seconds, timeout = 60_000) {
    const from = await page.evaluate(() => window.pedimora.gameTime());
    await page.waitForFunction(([start, wait]) => window.pedimora.gameTime() >= start + wait, [from, seconds],
        {timeout, polling: 20});
}

// Waits until `condition` (an async function of nothing) holds, polling.
export async function waitUntil(condition, what, timeout = 30_000) {
    for (const end = Date.now() + timeout; !(await condition());) {
        if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting until ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

export async function output(page) {
    return page.evaluate(() => window.pedimora.output.slice());
}

// The trace without the lines of the game waiting for a screen's files,
// which the page fetches as the game plays and a native run has from the
// start: the rest must be the same, times included.
export function withoutWaits(lines) {
    return lines.filter((line) => !/^\S+ wait-files /.test(line));
}

// Lines of the trace from the first whose event starts with `event`.
export function linesFrom(lines, event) {
    const first = lines.findIndex((line) => line.slice(line.indexOf(' ') + 1).startsWith(event));
    return first < 0 ? [] : lines.slice(first);
}

// The node of the shown scene with this name (scene_dump.h), or null.
export async function sceneNode(page, name) {
    const scene = await page.evaluate(() => window.pedimora.sceneJson());
    const find = (node) => {
        if (node.name === name) return node;
        for (const child of node.children) {
            const found = find(child);
            if (found) return found;
        }
        return null;
    };
    return scene && find(scene);
}

// The node of the shown scene with this name once it has come to rest:
// its box the same twice in a row, a tick of the game apart. A button
// still sliding in is not where a tap a moment later finds it.
export async function settledNode(page, name, timeout = 30_000) {
    let last = null;
    for (const end = Date.now() + timeout; ;) {
        const node = await sceneNode(page, name);
        const box = node && JSON.stringify(node.box);
        if (box !== null && box === last) return node;
        if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting until ${name} settles`);
        last = box;
        const time = await page.evaluate(() => window.pedimora.gameTime());
        await page.waitForFunction((since) => window.pedimora.gameTime() > since, time, {timeout, polling: 10});
    }
}

export function centre(node) {
    const [x, y, width, height] = node.box;
    return {x: x + width / 2, y: y + height / 2};
}

// The centre of the node `name` once it has come to rest where it can be
// touched: within the design's area, and the same in two looks 0.2 s of
// game time apart (a button that rocks or pulses turns about its centre).
// A button still sliding in, or still waiting to, would take a tap
// elsewhere, and a loaded machine reads it at any moment of its way.
export async function settledCentre(page, name) {
    const look = async () => {
        const node = await sceneNode(page, name);
        assert.ok(node, `${name} is in the scene`);
        return centre(node);
    };
    const touchable = ({x, y}) => x >= 0 && y >= 0 && x <= designSize.width && y <= designSize.height;
    for (let last = await look(); ;) {
        await waitForGameTime(page, 0.2);
        const now = await look();
        if (touchable(now) && Math.abs(now.x - last.x) < 0.01 && Math.abs(now.y - last.y) < 0.01) return now;
        last = now;
    }
}

// A place in design units (768x1024, y up) as the page's CSS pixels, worked
// out here from the canvas's place on the page and the game's visible size,
// independently of the game's own letterbox: a touch sent there must land
// on what the scene dump shows there.
export async function designToPage(page, design, visible) {
    const canvas = await page.evaluate(() => {
        const rect = document.getElementById('canvas').getBoundingClientRect();
        return {left: rect.left, top: rect.top, width: rect.width, height: rect.height};
    });
    const scale = Math.min(canvas.width / visible.width, canvas.height / visible.height);
    const left = canvas.left + (canvas.width - visible.width * scale) / 2;
    const top = canvas.top + (canvas.height - visible.height * scale) / 2;
    const points = {x: design.x * visible.width / designSize.width, y: design.y * visible.height / designSize.height};
    return {x: left + points.x * scale, y: top + (visible.height - points.y) * scale};
}

// The native game's standard output and error for these options, as lines.
export function runNative(args) {
    const run = spawnSync(nativeGame, args, {encoding: 'utf8', maxBuffer: 64 << 20});
    if (run.error) throw run.error;
    const lines = (text) => text.split('\n').filter((line, i, all) => line !== '' || i < all.length - 1);
    return {status: run.status, output: lines(run.stdout), log: lines(run.stderr)};
}

// Compares two PNG pictures of the same size (Buffers) in the page, which
// decodes them from their bytes (its policy lets it fetch no data: URL):
// the mean difference per channel (0..255) and the share of pixels with a
// channel more than 48 apart. Null sizes when they differ.
export async function comparePictures(page, first, second) {
    return page.evaluate(async ([a, b]) => {
        const decode = async (base64) => {
            const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
            const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const context = canvas.getContext('2d');
            context.drawImage(bitmap, 0, 0);
            return context.getImageData(0, 0, bitmap.width, bitmap.height);
        };
        const [x, y] = [await decode(a), await decode(b)];
        if (x.width !== y.width || x.height !== y.height) {
            return {sizes: [`${x.width}x${x.height}`, `${y.width}x${y.height}`], meanDifference: null};
        }
        let sum = 0;
        let far = 0;
        for (let i = 0; i < x.data.length; i += 4) {
            let worst = 0;
            for (let c = 0; c < 3; ++c) {
                const difference = Math.abs(x.data[i + c] - y.data[i + c]);
                sum += difference;
                worst = Math.max(worst, difference);
            }
            if (worst > 48) ++far;
        }
        const pixels = x.data.length / 4;
        return {sizes: [`${x.width}x${x.height}`], meanDifference: sum / (pixels * 3), farShare: far / pixels};
    }, [first.toString('base64'), second.toString('base64')]);
}

// The colours of a PNG (a Buffer) at places given in its pixels.
export async function pictureColours(page, png, places) {
    return page.evaluate(async ([base64, at]) => {
        const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return at.map(({x, y}) => Array.from(context.getImageData(x, y, 1, 1).data));
    }, [png.toString('base64'), places]);
}

// A file of the program's file system (a screenshot the run saved), as a Buffer.
export async function programFile(page, file) {
    const base64 = await page.evaluate((name) => {
        const bytes = Module.FS.readFile(name);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }, file);
    return Buffer.from(base64, 'base64');
}

export async function waitForExit(page, timeout = 120_000) {
    await page.waitForFunction(() => window.pedimora.exitCode !== null, null, {timeout, polling: 100});
    return page.evaluate(() => window.pedimora.exitCode);
}

// Fingers on the page through the DevTools protocol, as a touch screen
// sends them: touchStart and touchMove list every finger that is down, and
// Chromium works out which one is new or moved; touchEnd lists the fingers
// that lift (an empty list would lift them all). Places in CSS pixels; ids
// become the browser's touch identifiers.
export class TouchScreen {
    constructor(cdp) {
        this.cdp = cdp;
        this.down = new Map();
    }

    static async on(page) {
        return new TouchScreen(await page.context().newCDPSession(page));
    }

    points() {
        return [...this.down].map(([id, at]) => ({id, x: at.x, y: at.y}));
    }

    async start(id, at) {
        this.down.set(id, at);
        await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: this.points()});
    }

    async move(id, at) {
        this.down.set(id, at);
        await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: this.points()});
    }

    async end(id) {
        const at = this.down.get(id);
        this.down.delete(id);
        await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [{id, x: at.x, y: at.y}]});
    }

    async tap(id, at) {
        await this.start(id, at);
        await this.end(id);
    }
}

// The game's replay file format, read back: {time, event, x, y, finger}.
export function readReplay(text) {
    return text.split('\n').filter((line) => line && !line.startsWith('#')).map((line) => {
        const [time, event, x, y, finger = '0'] = line.split(' ');
        return {time: Number(time), event, x: Number(x), y: Number(y), finger: Number(finger)};
    });
}

// The way into stage 1 and its first tool, the injection, dragged onto its
// spot: down on the tool in its tray, a first move that shows where the
// tool's working end (tipProbe) lies from the finger, then the finger moved
// so that the working end is on the spot's target, and up. `page` is a
// Playwright page or a tab of any engine (engines.mjs); `input` gives the
// gestures: tap(at), down(at), move(at), up() and, if wanted,
// beforeTreating(tool, home).
export async function treatFirstSpot(page, input) {
    const visible = await page.evaluate(() => window.pedimora.visibleSize());
    const place = async (design) => designToPage(page, design, visible);
    const nodeCentre = async (name) => {
        const node = await sceneNode(page, name);
        assert.ok(node, `${name} is in the scene`);
        return centre(node);
    };
    await input.tap(await place(await settledCentre(page, 'playButton')));
    await waitForOutput(page, 'scene LevelScreen');
    await input.tap(await place(await settledCentre(page, 'legButton[1]')));
    await waitForOutput(page, 'scene Level_1');
    await waitForOutput(page, 'log Tool No :1');

    // Where the tool rests once its tray has come in: on a busy machine the
    // tray may still be sliding when the tool is enabled.
    const tool = await settledCentre(page, 'toolSprite[1]');
    if (input.beforeTreating) await input.beforeTreating(tool, (await sceneNode(page, 'toolSprite[1]')).box);
    await input.down(await place(tool));
    const nudged = {x: tool.x + 20, y: tool.y + 20};
    await input.move(await place(nudged));
    await waitForGameTime(page, 0.05);
    const probe = await nodeCentre('tipProbe');
    const offset = {x: probe.x - nudged.x, y: probe.y - nudged.y};
    const target = await nodeCentre('spotTarget[1]');
    await input.move(await place({x: target.x - offset.x, y: target.y - offset.y}));
    await waitForGameTime(page, 0.05);
    await input.up();
    await waitForOutput(page, ' effect bandaid add.mp3 ');
    const fades = async () => (await sceneNode(page, 'legDust[1]')).opacity < 255;
    await waitUntil(fades, 'the spot fades').catch(() => {});
    assert.ok(await fades(), `the spot fades: ${JSON.stringify(await sceneNode(page, 'legDust[1]'))}`);
}

// The whole game for leg 1 to the result screen and its share button's
// gate (104 s), cut before its last touch, which would give the gate up:
// to_share.replay in `folder`.
export function writeReplayToShare(folder) {
    const replay = readFileSync(path.join(replaysDir, 'whole_game_leg1.replay'), 'utf8').split('\n')
        .filter((line) => !/^\d/.test(line) || Number(line.split(' ')[0]) < 104.5);
    writeFileSync(path.join(folder, 'to_share.replay'), replay.join('\n'));
}

// The gate's number from its words: gateWord[i] shows digit i as the
// picture gate_word_N.png (gate_word_N.CODE.png in another language than
// English), in reading order whichever way the language reads.
export async function gateNumber(page) {
    const digits = [];
    for (let i = 0; ; ++i) {
        const word = await sceneNode(page, `gateWord[${i}]`);
        if (!word) return digits;
        digits.push(Number(word.picture.match(/^gate_word_(\d)(\.[^.]+)?\.png$/)[1]));
    }
}

// Every sound the build makes, .mp3 and .m4a, decoded by the page's Web
// Audio from the packs as the page gets them: one that does not decode, or
// decodes to silence, is a sound this browser cannot play, though the game
// may play it only late. `page` is any page of the site (or an engine's
// tab).
export async function assertEveryBuiltSoundHeard(page) {
    const sounds = await page.evaluate(async (packs) => {
        const decoder = new OfflineAudioContext(2, 1, 44100);
        const found = [];
        for (const pack of packs) {
            const data = await (await fetch(pack.url)).arrayBuffer();
            for (const [name, start, end] of pack.files.filter(([file]) => /\.(mp3|m4a)$/.test(file))) {
                try {
                    const buffer = await decoder.decodeAudioData(data.slice(start, end));
                    let peak = 0;
                    for (let c = 0; c < buffer.numberOfChannels; ++c) {
                        for (const sample of buffer.getChannelData(c)) peak = Math.max(peak, Math.abs(sample));
                    }
                    found.push({name, duration: buffer.duration, peak});
                } catch (error) {
                    found.push({name, error: String(error)});
                }
            }
        }
        return found;
    }, siteTable().packs);
    assert.ok(sounds.some((s) => s.name === 'main.mp3') && sounds.some((s) => s.name.endsWith('.m4a')),
        JSON.stringify(sounds.map((s) => s.name)));
    for (const sound of sounds) {
        assert.ok(!sound.error && sound.duration > 0 && sound.peak > 0.001, JSON.stringify(sound));
    }
}

// Frames of every screen of the whole game for leg 1 (stage 1 with a
// tool's sparkles, the home screen fading out too), saved by the page it
// opens with this query, then compared with the native renderer's of the
// same run: the page's pictures decoded by the browser, the native ones by
// libpng. The two smooth
// pictures a little differently (0.4 and 1.6 on average on SwiftShader),
// but a picture upside down, mirrored, in the wrong colours or blended
// wrongly is far off (premultiplied blending gives 36). `page` is a
// Playwright page or an engine's tab; `version` the WebGL it must draw with.
const pictureFrames = [
    {time: '1.5', what: 'the home screen'}, {time: '2.5', what: 'the home screen fading out'},
    {time: '4.0', what: 'the leg selection'}, {time: '13.7', what: 'stage 1 sparkling'},
    {time: '60.0', what: 'stage 2'}, {time: '90.0', what: 'stage 3'}, {time: '103.5', what: 'the result'},
];
const pictureUntil = pictureFrames.at(-1).time;

export function pictureQuery() {
    const query = new URLSearchParams({trace: '0', headless: '1', size: '768x1024', until: pictureUntil,
        replay: 'replays/whole_game_leg1.replay'});
    for (const {time} of pictureFrames) query.append('screenshot', `${time}:/frame-${time}.png`);
    return query.toString();
}

export async function assertDrawsAsNative(page, version) {
    const work = temporaryFolder('picture');
    try {
        assert.equal(await waitForExit(page), 0);
        // A canvas gives back the context it has, and no other kind.
        assert.equal(await page.evaluate(() => {
            const canvas = document.getElementById('canvas');
            return canvas.getContext('webgl2') ? 2 : canvas.getContext('webgl') ? 1 : 0;
        }), version);
        const nativeShots = pictureFrames.flatMap(({time}) =>
            ['--screenshot', `${time}:${work.folder}/frame-${time}.png`]);
        runNative(['--headless', '--size', '768x1024', '--until', pictureUntil, '--replay',
            path.join(replaysDir, 'whole_game_leg1.replay'), ...nativeShots]);
        const engine = await page.evaluate(() =>
            (/Firefox\//.test(navigator.userAgent) ? 'gecko' : /Chrome\//.test(navigator.userAgent) ? 'chromium' : 'webkit'));
        // WebKitGTK's bitmaps round the colour of a picture's nearly
        // transparent pixels, as though they were kept premultiplied
        // (Chromium's and Gecko's are libpng's to the last level): at a
        // picture's soft edges, bilinear filtering blends in a few more
        // pixels far off.
        const farAllowed = engine === 'webkit' ? 0.011 : 0.01;
        for (const {time, what} of pictureFrames) {
            const frame = await programFile(page, `/frame-${time}.png`);
            const comparison = await comparePictures(page, frame, readFileSync(path.join(work.folder, `frame-${time}.png`)));
            assert.deepEqual(comparison.sizes, ['768x1024'], what);
            // PEDIMORA_KEEP_FRAMES=FOLDER keeps the page's frames there, to look at.
            if (process.env.PEDIMORA_KEEP_FRAMES) {
                writeFileSync(path.join(process.env.PEDIMORA_KEEP_FRAMES, `${engine}-webgl${version}-${time}.png`), frame);
                console.log(what, JSON.stringify(comparison));
            }
            assert.ok(comparison.meanDifference < 3 && comparison.farShare < farAllowed,
                `${what}: ${JSON.stringify(comparison)}`);
        }
    } finally {
        work.remove();
    }
}

// The python3 the build found, which has what the site's build step needs.
function buildsPython(build) {
    return readFileSync(path.join(build, 'CMakeCache.txt'), 'utf8').match(/^PEDIMORA_PYTHON:\w+=(.*)$/m)[1];
}

// The site made again into `out` by its own build step from the same
// program, after change({assets, words}) has edited copies of the built
// assets and of the words table (assets/words/words.txt).
export function assembleSite(out, change) {
    const build = path.dirname(siteDir);
    const inputs = path.join(path.dirname(out), `${path.basename(out)}-inputs`);
    const assets = path.join(inputs, 'assets');
    cpSync(path.join(build, 'assets'), assets, {recursive: true});
    cpSync(path.join(top, 'assets/words'), path.join(inputs, 'words'), {recursive: true});
    cpSync(path.join(top, 'assets/packs.txt'), path.join(inputs, 'packs.txt'));
    change({assets, words: path.join(inputs, 'words/words.txt')});
    mkdirSync(out, {recursive: true});
    const made = spawnSync(buildsPython(build), [path.join(top, 'tools/web/assemble_site.py'), '--assets', assets,
        '--packs', path.join(inputs, 'packs.txt'), '--program', path.join(build, 'program'),
        '--page', path.join(top, 'engine/backend/web/site'), '--icons', path.join(build, 'app/icon'), '--out', out],
    {encoding: 'utf8'});
    assert.equal(made.status, 0, made.stderr);
}
