// serve-site.mjs - serves the browser site on this computer, to play it.
//
//   node tools/web/serve-site.mjs [SITE_DIR] [PORT]
//
// SITE_DIR defaults to build/web/site (cmake --build build/web makes it),
// PORT to 8080 (0 picks a free one). Listens on 127.0.0.1 only; prints the
// address to open and serves until stopped (Ctrl-C). Options go in the
// address's query, as on the command line: index.html?size=768x1024&trace=1.
import {existsSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {startStaticServer} from './static-server.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(top, process.argv[2] ?? 'build/web/site');
const port = Number(process.argv[3] ?? 8080);
if (!existsSync(path.join(site, 'index.html'))) {
    console.error(`serve-site: no site in ${site} (build it: cmake --preset web && cmake --build build/web)`);
    process.exit(2);
}
const server = await startStaticServer({'/': site}, {port});
console.log(`Pedimora at ${server.url}index.html (serving ${site}; Ctrl-C stops)`);
