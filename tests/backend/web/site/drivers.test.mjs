// What the drivers (engines.mjs) promise when a browser does not come up:
// it is named within seconds and started again once, not waited on. A
// MiniBrowser that cannot open its display leaves WebKitWebDriver waiting
// for ever on the new session; this one fails so on its first start only.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {miniBrowser} from './engine-webkit.mjs';
import {chosenEngines, launchEngine} from './engines.mjs';
import {serveSite, temporaryFolder, waitForOutput} from './harness.mjs';

test('webkit: a browser that cannot open its display is named, started again once, and the game plays',
    {skip: !chosenEngines().includes('webkit') && 'SITE_ENGINES leaves this engine out'}, async () => {
        const work = temporaryFolder('failing-browser');
        const binary = path.join(work.folder, 'MiniBrowser');
        writeFileSync(binary, `#!/bin/sh
if [ ! -e "${work.folder}/started" ]; then
  touch "${work.folder}/started"
  echo "Gtk-WARNING **: cannot open display: :99" >&2
  exit 1
fi
exec "${miniBrowser}" "$@"
`, {mode: 0o755});
        const said = [];
        const consoleError = console.error;
        console.error = (...words) => said.push(words.join(' '));
        const server = await serveSite();
        const engine = await launchEngine('webkit', {binary});
        try {
            const tab = await engine.open(`${server.url}index.html?trace=1`, {width: 384, height: 512});
            await waitForOutput(tab, 'scene HelloWorld');
            await tab.close();
            assert.equal(said.length, 1, said.join('\n'));
            assert.match(said[0], /POST \/session: no answer within 20000 ms .*cannot open display: :99.*again/);
        } finally {
            console.error = consoleError;
            await engine.close();
            await server.close();
            work.remove();
        }
    });
