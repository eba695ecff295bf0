// Run with: node --test tools/web/
// Requests go over a raw socket: fetch() would tidy "/../" away before
// sending, and the server must refuse what a hostile client sends as is.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync} from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {startStaticServer} from '../../../tools/web/static-server.mjs';

// A site folder with a sibling whose name starts like it, a secret beside
// them, and a link inside the site that points out of it.
let top;
let server;
before(async () => {
    top = mkdtempSync(path.join(os.tmpdir(), 'static-server-'));
    mkdirSync(path.join(top, 'site', 'sub'), {recursive: true});
    mkdirSync(path.join(top, 'sounds'));
    writeFileSync(path.join(top, 'site', 'game.wasm'), 'wasm');
    writeFileSync(path.join(top, 'site', 'game.0123456789abcdef.js'), 'plain');
    writeFileSync(path.join(top, 'site', 'game.0123456789abcdef.js.br'), 'brotli');
    writeFileSync(path.join(top, 'site', 'game.0123456789abcdef.js.gz'), 'gzip');
    symlinkSync(path.join(top, 'secret.txt'), path.join(top, 'site', 'game.wasm.br'));
    writeFileSync(path.join(top, 'site', 'sub', 'page.html'), 'page');
    writeFileSync(path.join(top, 'sounds', 'bandaid add.mp3'), 'mp3');
    writeFileSync(path.join(top, 'site2.txt'), 'sibling');
    writeFileSync(path.join(top, 'secret.txt'), 'secret');
    symlinkSync(path.join(top, 'secret.txt'), path.join(top, 'site', 'link.txt'));
    server = await startStaticServer({
        '/': path.join(top, 'site'),
        '/assets/': path.join(top, 'sounds'),
        '/gone/': path.join(top, 'missing'),
    });
});
after(async () => {
    await server.close();
    rmSync(top, {recursive: true});
});

function request(method, target, headers = {}) {
    const {port} = new URL(server.url);
    const lines = Object.entries(headers).map(([name, value]) => `${name}: ${value}\r\n`).join('');
    return new Promise((resolve, reject) => {
        const socket = net.connect(port, '127.0.0.1', () => socket.write(`${method} ${target} HTTP/1.0\r\n${lines}\r\n`));
        let answer = '';
        socket.on('data', (chunk) => { answer += chunk; });
        socket.on('error', reject);
        socket.on('end', () => {
            const [head, body] = answer.split('\r\n\r\n');
            const [statusLine, ...headers] = head.split('\r\n');
            const header = (name) => headers.find((line) => line.toLowerCase().startsWith(`${name}:`))?.split(': ')[1];
            resolve({status: Number(statusLine.split(' ')[1]), type: header('content-type'), body,
                headers: {encoding: header('content-encoding'), cache: header('cache-control'), tag: header('etag')}});
        });
    });
}

test('serves the files under each mount with their types', async () => {
    for (const [target, body, type] of [
        ['/game.wasm', 'wasm', 'application/wasm'],
        ['/sub/page.html', 'page', 'text/html; charset=utf-8'],
        ['/assets/bandaid%20add.mp3', 'mp3', 'audio/mpeg'],
        ['/game.wasm?v=2', 'wasm', 'application/wasm'],
    ]) {
        const {status, type: sentType, body: sentBody} = await request('GET', target);
        assert.deepEqual({status, type: sentType, body: sentBody}, {status: 200, type, body}, target);
    }
});

test('refuses every path that leaves its folder, and what is not a file', async () => {
    for (const target of [
        '/../secret.txt', '/..%2fsecret.txt', '/%2e%2e/secret.txt', '/%2e%2e%2f%2e%2e%2fetc/passwd',
        '/../site2.txt', '/..%2fsite2.txt', '/assets/..%2f..%2fsecret.txt', '/link.txt', '//etc/passwd', '/%2f%2fetc/passwd',
        '/sub/..%5c..%5csecret.txt', '/game.wasm%00.txt', '/%zz', '/', '/sub', '/nothing.html',
    ]) {
        const answer = await request('GET', target);
        assert.equal(answer.status, 404, target);
        assert.doesNotMatch(answer.body, /secret|sibling/, target);
    }
});

test('answers HEAD without a body, other methods not at all', async () => {
    const {status, type, body} = await request('HEAD', '/game.wasm');
    assert.deepEqual({status, type, body}, {status: 200, type: 'application/wasm', body: ''});
    assert.equal((await request('POST', '/game.wasm')).status, 405);
    assert.equal((await request('PUT', '/new.txt')).status, 405);
});

test('a mounted folder that is missing is an error for its requests only', async () => {
    assert.equal((await request('GET', '/gone/x.png')).status, 500);
    assert.equal((await request('GET', '/game.wasm')).status, 200);
});

test('sends the best precompressed copy the browser accepts, never one that is a link', async () => {
    for (const [accepted, encoding, body] of [
        ['gzip, deflate, br', 'br', 'brotli'], ['gzip', 'gzip', 'gzip'], ['br;q=1.0, gzip;q=0.5', 'br', 'brotli'],
        ['deflate', undefined, 'plain'], [undefined, undefined, 'plain'],
    ]) {
        const answer = await request('GET', '/game.0123456789abcdef.js', accepted ? {'Accept-Encoding': accepted} : {});
        assert.deepEqual([answer.headers.encoding, answer.body], [encoding, body], accepted);
    }
    const linked = await request('GET', '/game.wasm', {'Accept-Encoding': 'br'});
    assert.deepEqual([linked.headers.encoding, linked.body], [undefined, 'wasm']);
});

test('a file named by its content is kept for ever, any other asked again and answered 304 while unchanged', async () => {
    const hashed = await request('GET', '/game.0123456789abcdef.js');
    assert.match(hashed.headers.cache, /immutable/);
    const page = await request('GET', '/sub/page.html');
    assert.equal(page.headers.cache, 'no-cache');
    const again = await request('GET', '/sub/page.html', {'If-None-Match': page.headers.tag});
    assert.deepEqual([again.status, again.body], [304, '']);
    writeFileSync(path.join(top, 'site', 'sub', 'page.html'), 'a new page');
    const changed = await request('GET', '/sub/page.html', {'If-None-Match': page.headers.tag});
    assert.deepEqual([changed.status, changed.body], [200, 'a new page']);
});
