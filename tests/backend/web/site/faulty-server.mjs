// faulty-server.mjs - the built site as a failing network serves it: a
// server in front of the site's own (static-server.mjs) that gives chosen
// files chosen faults, for the tests of what the page does when a file
// stalls, breaks or never comes. Every engine's browser talks to it as to a
// real host.
//
//   const server = await startFaultyServer({[table.packs[1].url]: ['stall', 'damaged'], ...});
//   ... server.url ... server.asked ... await server.close();
//
// A file's faults are used one a request, in order, and then it is served
// as it is; an entry that is a function is awaited, then the file served
// (to hold a request back until the test has seen what it waits for).
//   'pass'      no fault: the file as the site serves it
//   'stall'     the headers and half the body, then nothing, the connection
//               left open (as a dead mobile link leaves it)
//   'silent'    no answer at all, the connection left open
//   'missing'   404
//   'cut'       half the body, then the connection closed
//   'damaged'   the whole body, a byte in its middle changed
//   'type:T'    the whole body, sent as of type T
// {always: fault} in place of the list gives every request that fault, and
// a function (n) => fault the nth request's (from 0; undefined: none).
// `asked` lists the paths asked for, in order.
import {request as httpRequest, createServer} from 'node:http';
import {serveSite} from './harness.mjs';

// The file as the site serves it, uncompressed: {status, headers, body}.
function fetchUpstream(base, path) {
    return new Promise((resolve, reject) => {
        httpRequest(new URL(path, base), (response) => {
            const pieces = [];
            response.on('data', (piece) => pieces.push(piece));
            response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                body: Buffer.concat(pieces)}));
        }).on('error', reject).end();
    });
}

function sendWithFault(response, file, fault) {
    const headers = {'Content-Type': file.headers['content-type'], 'Cache-Control': 'no-store',
        'Content-Length': file.body.length};
    const half = file.body.subarray(0, file.body.length >> 1);
    if (fault === 'silent') return;
    if (fault === 'missing') return response.writeHead(404).end('not found');
    if (fault.startsWith('type:')) return response.writeHead(200, {...headers, 'Content-Type': fault.slice(5)}).end(file.body);
    response.writeHead(200, headers);
    if (fault === 'stall') return response.write(half);
    if (fault === 'cut') return response.write(half, () => response.destroy());
    if (fault === 'damaged') {
        const damaged = Buffer.from(file.body);
        damaged[damaged.length >> 1] ^= 0x5a;
        return response.end(damaged);
    }
    throw new Error(`no fault "${fault}"`);
}

export async function startFaultyServer(faults) {
    const site = await serveSite();
    const used = new Map();  // path -> faults used
    const sockets = new Set();
    const asked = [];
    const server = createServer(async (request, response) => {
        const path = new URL(request.url, 'http://host').pathname.slice(1);
        asked.push(path);
        const planned = faults[path];
        const count = used.get(path) ?? 0;
        used.set(path, count + 1);
        const fault = typeof planned === 'function' ? planned(count) : planned?.always ?? planned?.[count];
        if (fault === undefined || fault === 'pass' || typeof fault === 'function') {
            if (typeof fault === 'function') await fault();
            // As the site serves it, compression and caching included.
            const upstream = httpRequest(new URL(request.url, site.url),
                {method: request.method, headers: request.headers}, (answer) => {
                    response.writeHead(answer.statusCode, answer.headers);
                    answer.pipe(response);
                });
            upstream.on('error', () => response.destroy());
            return upstream.end();
        }
        sendWithFault(response, await fetchUpstream(site.url, path), fault);
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        port: server.address().port,
        asked,
        close: async () => {
            for (const socket of sockets) socket.destroy();
            await new Promise((resolve) => server.close(resolve));
            await site.close();
        },
    };
}
