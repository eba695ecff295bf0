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
// the system unless one is asked for.
//
// As a static host should serve the site (README.md): a file with a
// precompressed copy beside it (NAME.br, NAME.gz) is sent as that copy with
// its Content-Encoding, when the browser accepts it; a file named by a hash
// of its content (NAME.0123456789abcdef.EXT) may be kept for ever, and any
// other is asked again each time (no-cache, answered 304 Not Modified by
// its ETag while it is unchanged), so a rebuilt site is always the one
// served.
import {createReadStream} from 'node:fs';
import {realpath, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import path from 'node:path';

// The types the game's files need; the browser refuses a .wasm or a module
// script served with another type.
const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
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
    return info?.isFile() ? {file: real, size: info.size, mtimeMs: info.mtimeMs} : null;
}

// The encodings a browser accepts (its Accept-Encoding), best first, that a
// copy beside the file may have.
const encodings = [['br', '.br'], ['gzip', '.gz']];

const namedByContent = (file) => /\.[0-9a-f]{16}\.[a-z]+$/.test(file);

async function encodedCopy(found, acceptEncoding = '') {
    const accepted = acceptEncoding.split(',').map((part) => part.trim().split(';')[0]);
    for (const [encoding, extension] of encodings) {
        if (!accepted.includes(encoding)) continue;
        // A copy must be a file beside it, not a link to anywhere else.
        const file = found.file + extension;
        if ((await realpath(file).catch(() => null)) !== file) continue;
        // A copy removed since (a site rebuilt under the server) is no copy.
        const info = await stat(file).catch(() => null);
        if (info?.isFile()) return {file, size: info.size, encoding};
    }
    return null;
}

// options.port: the port to listen on; 0 (the default) lets the system pick
// a free one. options.onSent(urlPath, bytes): told of the body bytes of each
// file sent, to count what crosses the wire.
export async function startStaticServer(mounts, {port = 0, onSent = () => {}} = {}) {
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
        const copy = await encodedCopy(found, request.headers['accept-encoding']);
        const sent = copy ?? found;
        const tag = `"${sent.size.toString(16)}-${Math.round(found.mtimeMs).toString(16)}${copy ? `-${copy.encoding}` : ''}"`;
        const headers = {
            'Content-Type': contentTypes[path.extname(found.file).toLowerCase()] ?? 'application/octet-stream',
            'Cache-Control': namedByContent(found.file) ? 'public, max-age=31536000, immutable' : 'no-cache',
            'ETag': tag,
            'Vary': 'Accept-Encoding',
        };
        if (copy) headers['Content-Encoding'] = copy.encoding;
        if (request.headers['if-none-match'] === tag) {
            response.writeHead(304, headers);
            return response.end();
        }
        response.writeHead(200, {...headers, 'Content-Length': sent.size});
        if (request.method === 'HEAD') return response.end();
        response.on('finish', () => onSent(urlPath, sent.size));
        createReadStream(sent.file).on('error', () => response.destroy()).pipe(response);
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
