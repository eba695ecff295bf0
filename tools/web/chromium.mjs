// chromium.mjs - Debian's Chromium for the browser checks and tests, driven
// by playwright-core (which downloads no browser of its own).
//
// PEDIMORA_CHROMIUM names another browser; by default it is `chromium` on
// PATH. The flags keep it off the GPU (WebGL then runs on SwiftShader) and
// off the network, but for the pages it is sent to.
import {existsSync} from 'node:fs';
import path from 'node:path';

export const chromiumFlags = [
    '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export function findChromium() {
    if (process.env.PEDIMORA_CHROMIUM) return process.env.PEDIMORA_CHROMIUM;
    for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
        const candidate = path.join(folder, 'chromium');
        if (folder && existsSync(candidate)) return candidate;
    }
    throw new Error('no chromium on PATH (tools/setup-debian installs it; PEDIMORA_CHROMIUM names another)');
}
