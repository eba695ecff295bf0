// Sound in the page, as Web Audio itself reports it: held by the browser
// until the first touch and nothing lost, then music and effects that
// decode and play, loop, stop by id and follow the effects volume.
import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {
    TouchScreen, assertEveryBuiltSoundHeard, launchBrowser, openGame, phone, programFile, readQuietly, replaysDir,
    runNative, serveSite, waitForExit, waitForOutput, withoutWaits,
} from './harness.mjs';

let server;
before(async () => {
    server = await serveSite();
});
after(async () => {
    await server?.close();
});

const audioStatus = (page) => page.evaluate(() => window.pedimora.audioStatus());

async function waitForAudio(page, test, what, timeout = 30_000) {
    const handle = await page.waitForFunction(test, null, {timeout, polling: 50}).catch(() => null);
    assert.ok(handle, `${what}: ${JSON.stringify(await audioStatus(page))}`);
}

// Until the first touch only readQuietly() may look: any other read of the
// page would let the sound start.
async function waitQuietly(page, expression, what, timeout = 60_000) {
    const end = Date.now() + timeout;
    while (!(await readQuietly(page, expression))) {
        assert.ok(Date.now() < end, `${what}: ${JSON.stringify(await readQuietly(page, 'pedimora.audioStatus()'))}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
}

async function tapStart(page) {
    const cover = await readQuietly(page, `(() => {
        const rect = document.getElementById('start').getBoundingClientRect();
        return {x: rect.x, y: rect.y, width: rect.width, height: rect.height};
    })()`);
    const fingers = await TouchScreen.on(page);
    await fingers.tap(9, {x: cover.x + cover.width / 2, y: cover.y + cover.height / 2});
}

test('held until the first touch: "tap to start", and the music then plays from its beginning', async () => {
    const browser = await launchBrowser();
    try {
        const page = await openGame(await browser.newContext(phone), server.url, {record: '/touches.replay'},
            {waitFor: null});
        await waitQuietly(page, 'pedimora.soundHeld', 'the page knows the sound is held');
        assert.ok(await readQuietly(page, '!document.getElementById("start").hidden'), 'the cover shows');
        await page.waitForTimeout(1000);  // the game plays on behind the cover
        const held = await readQuietly(page, 'pedimora.audioStatus()');
        assert.equal(held.state, 'suspended');
        assert.deepEqual([held.music.file, held.music.loop, held.music.position], ['main.mp3', true, 0]);
        assert.ok(Math.abs(held.music.volume - 0.2) < 1e-6, `music volume ${held.music.volume}`);

        await tapStart(page);
        await waitForAudio(page, () => window.pedimora.audioStatus().state === 'running', 'the sound runs');
        assert.equal(await page.locator('#start').isVisible(), false);
        await waitForAudio(page, () => window.pedimora.audioStatus().peak > 0.01, 'the music is heard');
        const playing = await audioStatus(page);
        assert.ok(playing.music.playing && playing.music.position > 0 && playing.music.position < 2,
            `the music plays from its beginning: ${JSON.stringify(playing.music)}`);
        // The cover took the tap: the game saw no touch.
        assert.equal((await programFile(page, '/touches.replay')).toString().trim(), '');
    } finally {
        await browser.close();
    }
});

// Some mobile browsers let a held AudioContext resume only within a
// touch's end. Every other way the page could hear the tap (the pointer's
// and the mouse's events, the click) is stopped before the page sees it;
// stopping the touch's end too shows that nothing else started the sound.
for (const {heard, runs} of [{heard: 'touchend', runs: true}, {heard: 'nothing', runs: false}]) {
    test(`held: a tap the page hears only as ${heard} ${runs ? 'starts' : 'does not start'} the sound`, async () => {
        const browser = await launchBrowser();
        try {
            const page = await openGame(await browser.newContext(phone), server.url, {}, {waitFor: null});
            await waitQuietly(page, 'pedimora.soundHeld', 'the page knows the sound is held');
            const stopped = ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click',
                ...(heard === 'touchend' ? [] : ['touchend'])];
            await readQuietly(page, `${JSON.stringify(stopped)}.forEach((type) => window.addEventListener(type,
                (event) => event.stopImmediatePropagation(), {capture: true}))`);
            await tapStart(page);
            if (runs) {
                await waitQuietly(page, 'pedimora.audioStatus().state === "running"', 'the sound runs');
            } else {
                await new Promise((resolve) => setTimeout(resolve, 1000));
                assert.equal(await readQuietly(page, 'pedimora.audioStatus().state'), 'suspended');
            }
        } finally {
            await browser.close();
        }
    });
}

// The whole-game replay's touches play stage 1 while the sound is held:
// the button and tool sounds asked then are of their moment and must not
// all burst out at the first touch; the shower's spray, a loop asked while
// held and still on (for 4.25 s), must sound from then on until the game
// stops it.
test('held: one-shot effects asked meanwhile are dropped, a looping one still on sounds once the sound runs',
    async () => {
        const browser = await launchBrowser();
        try {
            const page = await openGame(await browser.newContext(phone), server.url,
                {size: '768x1024', replay: 'replays/whole_game_leg1.replay'}, {waitFor: null});
            await waitQuietly(page, 'pedimora.output.includes("31.900 effect sparysound.mp3 19 1")',
                'the spray starts', 45_000);
            const held = await readQuietly(page, 'pedimora.audioStatus()');
            assert.equal(held.state, 'suspended');
            await tapStart(page);
            await waitForAudio(page, () => window.pedimora.audioStatus().state === 'running', 'the sound runs');
            const running = await audioStatus(page);
            assert.deepEqual(running.effects.map((e) => [e.id, e.loop, e.sounding]), [[19, true, true]]);
            await waitForOutput(page, 'effect-stop 19');
            // The game goes on meanwhile: the next tool's chime (20) comes 0.1 s later.
            assert.ok(!(await audioStatus(page)).effects.some((e) => e.id === 19), 'the spray stopped');
        } finally {
            await browser.close();
        }
    });

// With the browser letting the page sound at once there is no cover, and
// the first touch is the game's. The first 41 s of the whole game for leg
// 1 play every sound of stage 1 on the real clock: the trace and the log
// equal the native game's (so every sound decoded: a failed one is
// logged), and Web Audio sounds each loop at its gain times the effects
// volume, until it is stopped.
test('with sound allowed: no cover, and music, effects, loops, stops and the effects volume as asked', async () => {
    const browser = await launchBrowser({autoplay: true});
    try {
        const page = await openGame(await browser.newContext(phone), server.url,
            {size: '768x1024', until: '41', replay: 'replays/whole_game_leg1.replay'});
        await waitForAudio(page, () => window.pedimora.audioStatus().state === 'running', 'the sound runs');
        assert.equal(await page.evaluate(() => window.pedimora.soundHeld), false);
        assert.equal(await page.locator('#start').isVisible(), false);

        await waitForOutput(page, 'effect Button.m4a 1 0');
        // It lasts 76 ms: what counts is that Web Audio started it.
        await waitForAudio(page, () => window.pedimora.audioStatus().started.some((e) => e.id === 1
            && e.file === 'Button.m4a'), 'the .m4a button sound plays');
        await waitForOutput(page, 'effect sparysound.mp3 19 1', 40_000);
        await waitForAudio(page, () => window.pedimora.audioStatus().effects.some((e) =>
            e.id === 19 && e.loop && e.sounding && Math.abs(e.gain - 0.2) < 1e-6), 'the spray loops at 0.2');
        await waitForOutput(page, 'effects-volume 1');
        assert.ok(!(await audioStatus(page)).effects.some((e) => e.id === 19), 'the spray stopped');

        assert.equal(await waitForExit(page), 0);
        const game = await page.evaluate(() => ({output: window.pedimora.output, log: window.pedimora.log}));
        const native = runNative(['--headless', '--trace', '--size', '768x1024', '--until', '41', '--replay',
            path.join(replaysDir, 'whole_game_leg1.replay')]);
        assert.deepEqual(game.log, native.log);
        assert.deepEqual(withoutWaits(game.output), native.output);
    } finally {
        await browser.close();
    }
});

// Every sound the build makes, decoded in Chromium (every-engine.mjs does
// it in each engine).
test('Web Audio decodes every built sound to something heard', async () => {
    const browser = await launchBrowser();
    try {
        const page = await (await browser.newContext()).newPage();
        await page.goto(`${server.url}manifest.webmanifest`);
        await assertEveryBuiltSoundHeard(page);
    } finally {
        await browser.close();
    }
});
