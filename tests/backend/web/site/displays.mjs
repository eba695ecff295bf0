// displays.mjs - the X display and the sound device a browser of the site
// tests runs with, each a process of the tests' own, ended by its pid.
//
// Firefox draws WebGL only on an X display, even headless, and WebKitGTK's
// browser is a window: both get an Xvfb of their own. Without a sound
// device Firefox keeps Web Audio "suspended" for ever; a PulseAudio null
// sink is a device that plays to nothing.
import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

function stopper(child, what) {
    const exited = new Promise((resolve) => child.once('exit', resolve));
    return async () => {
        if (child.exitCode !== null || child.signalCode !== null) return;
        process.kill(child.pid, 'SIGTERM');
        const ended = await Promise.race([exited.then(() => true), sleep(5000).then(() => false)]);
        if (!ended) {
            console.error(`${what} (pid ${child.pid}) did not end on SIGTERM: killed`);
            process.kill(child.pid, 'SIGKILL');
            await exited;
        }
    };
}

// Whether a client can open the display: xdpyinfo's answer, within 10 s.
function displayAnswers(display) {
    return new Promise((resolve) => {
        const probe = spawn('xdpyinfo', ['-display', display], {stdio: 'ignore'});
        const timer = setTimeout(() => probe.kill('SIGKILL'), 10_000);
        probe.once('error', () => resolve(false));
        probe.once('exit', (code) => {
            clearTimeout(timer);
            resolve(code === 0);
        });
    });
}

// An Xvfb on a free display that it picks itself, that a client has been
// seen to open: {display: ':N', stop()}. One that does not answer is ended
// and started once more; a browser given a display it cannot open waits
// for ever rather than fail (WebKitWebDriver does).
export function startXvfb() {
    return startedOnceMore('Xvfb', startCheckedXvfb);
}

// start()'s value; when it fails, said and tried once more: a process that
// does not come up on a busy machine mostly does the second time, and one
// that fails twice is named with both reasons.
export async function startedOnceMore(what, start) {
    try {
        return await start();
    } catch (error) {
        console.error(`${what} did not come up (${error.message}): starting it again`);
        return start().catch((again) => {
            throw new Error(`${what} did not come up twice: ${error.message}; then ${again.message}`);
        });
    }
}

async function startCheckedXvfb() {
    const xvfb = await startUncheckedXvfb();
    if (await displayAnswers(xvfb.display)) return xvfb;
    await xvfb.stop();
    throw new Error(`Xvfb on ${xvfb.display} named its display but does not answer on it`);
}

async function startUncheckedXvfb() {
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1600x24', '-nolisten', 'tcp'],
        {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
    const stop = stopper(child, 'Xvfb');
    let errors = '';
    child.stderr.on('data', (data) => { errors += data; });
    const number = await new Promise((resolve, reject) => {
        let text = '';
        child.stdio[3].on('data', (data) => {
            text += data;
            if (text.includes('\n')) resolve(text.trim());
        });
        child.once('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it named its display: ${errors}`)));
        child.once('error', reject);
        setTimeout(() => reject(new Error(`Xvfb named no display within 20 s: ${errors}`)), 20_000).unref();
    }).catch(async (error) => {
        await stop();
        throw error;
    });
    return {display: `:${number}`, stop};
}

// A PulseAudio daemon of its own with one null sink, in a folder of its
// own: {server: 'unix:...', stop()}. Give the browser PULSE_SERVER=server.
export async function startPulseAudio() {
    const folder = mkdtempSync(path.join(tmpdir(), 'pedimora-pulse-'));
    const socket = path.join(folder, 'native');
    const child = spawn('pulseaudio', [
        '-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no', '-F', '/dev/null',
        `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
        '--load=module-null-sink sink_name=silence',
    ], {stdio: ['ignore', 'ignore', 'pipe'], env: {...process.env, HOME: folder, XDG_RUNTIME_DIR: folder}});
    let errors = '';
    child.stderr.on('data', (data) => { errors += data; });
    const stop = stopper(child, 'pulseaudio');
    for (const end = Date.now() + 20_000; !existsSync(socket);) {
        if (child.exitCode !== null || Date.now() > end) {
            await stop();
            throw new Error(`pulseaudio gave no socket: ${errors}`);
        }
        await sleep(50);
    }
    return {
        server: `unix:${socket}`,
        stop: async () => {
            await stop();
            rmSync(folder, {recursive: true, force: true});
        },
    };
}
