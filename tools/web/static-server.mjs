// static-server.mjs - a small static file server on 127.0.0.1 for the
// browser checks, on Node's http module alone.
//
//   const server = await startStaticServer({'/': pageFolder, '/assets/': assetFolder});
//   ... server.url + 'index.html' ...
//   await server.close();
//
// Each URL prefix maps onto a folder; the longest matching prefix wins. Only
// GET and HEAD of files inside those folders are answered: a path that
// leaves its folder (by "..", plain or %-encoded, or by a symbolic link) is
// a 404, as is a folder or a missing file. The port is a free one picked by
// the system unless one is asked for. Nothing is cached by the browser, so a
// rebuilt file is always the one served.
import {createReadStream} from 'node:fs';
import {realpath, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import path from 'node:path';

// The types the game's files need; the browser refuses a .wasm or a module
// script served with another type.
const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.mp3': 'audio/mpeg',
    '.m4a': 'audio/mp4',
    '.plist': 'application/xml',
    '.txt': 'text/plain; charset=utf-8',
};

// The real file under `folder` for a URL path below its prefix, or null.
async function resolveFile(folder, relativeUrlPath) {
    let relative;
    try {
        relative = decodeURIComponent(relativeUrlPath);
    } catch {
        return null;  // a broken %-escape
    }
    if (relative.includes('\0') || relative.includes('\\')) return null;
    const root = await realpath(folder);
    const candidate = path.resolve(root, '.' + path.posix.sep + relative);
    let real;
    try {
        real = await realpath(candidate);
    } catch {
        return null;
    }
    if (!real.startsWith(root + path.sep)) return null;
    const info = await stat(real).catch(() => null);
    return info?.isFile() ? {file: real, size: info.size} : null;
}

// options.port: the port to listen on; 0 (the default) lets the system pick a free one.
export async function startStaticServer(mounts, {port = 0} = {}) {
    const prefixes = Object.keys(mounts).sort((a, b) => b.length - a.length);
    const server = createServer(async (request, response) => {
        const reply = (status, text) => {
            response.writeHead(status, {'Content-Type': 'text/plain; charset=utf-8'});
            response.end(request.method === 'HEAD' ? undefined : text + '\n');
        };
        if (request.method !== 'GET' && request.method !== 'HEAD') return reply(405, 'only GET and HEAD');
        const urlPath = new URL(request.url, 'http://127.0.0.1').pathname;
        const prefix = prefixes.find((candidate) => urlPath.startsWith(candidate));
        let found = null;
        try {
            if (prefix !== undefined) found = await resolveFile(mounts[prefix], urlPath.slice(prefix.length));
        } catch (error) {
            return reply(500, String(error));  // e.g. a mounted folder that is missing
        }
        if (!found) return reply(404, 'not found');
        response.writeHead(200, {
            'Content-Type': contentTypes[path.extname(found.file).toLowerCase()] ?? 'application/octet-stream',
            'Content-Length': found.size,
            'Cache-Control': 'no-store',
        });
        if (request.method === 'HEAD') return response.end();
        createReadStream(found.file).on('error', () => response.destroy()).pipe(response);
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', resolve);
    });
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        // Ends open keep-alive connections too, so the process can exit.
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}
