// black-edges.mjs - how many all-black rows and columns a screenshot has at
// each of its edges: a letterbox's black bars, or a canvas that draws
// nothing there. Reads the browsers' screenshots itself (8-bit RGB or RGBA
// PNG, not interlaced, as every engine of engines.mjs gives them), so that
// no page has to decode them.
import assert from 'node:assert/strict';
import {inflateSync} from 'node:zlib';

// {width, height, channels, pixels}: the rows top to bottom, unfiltered.
function decodePng(png) {
    assert.equal(png.toString('latin1', 1, 4), 'PNG', 'a PNG');
    let header = null;
    const data = [];
    for (let at = 8; at < png.length;) {
        const length = png.readUInt32BE(at);
        const type = png.toString('latin1', at + 4, at + 8);
        const body = png.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') header = {width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
            colour: body[9], interlaced: body[12]};
        if (type === 'IDAT') data.push(body);
        at += 12 + length;
    }
    assert.ok(header && header.depth === 8 && [2, 6].includes(header.colour) && !header.interlaced,
        `an 8-bit RGB or RGBA PNG, not interlaced: ${JSON.stringify(header)}`);
    const channels = header.colour === 6 ? 4 : 3;
    const stride = header.width * channels;
    const filtered = inflateSync(Buffer.concat(data));
    const pixels = Buffer.alloc(stride * header.height);
    for (let y = 0; y < header.height; ++y) {
        const filter = filtered[y * (stride + 1)];
        const row = filtered.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? pixels[y * stride + i - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
            const paeth = () => {
                const p = left + up - upLeft;
                const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
                return a <= b && a <= c ? left : b <= c ? up : upLeft;
            };
            const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
            pixels[y * stride + i] = (row[i] + predicted) & 0xff;
        }
    }
    return {width: header.width, height: header.height, channels, pixels};
}

// {top, bottom, left, right}: the rows (columns) from each edge inward in
// which every pixel is black, up to the first that is not.
export function blackEdges(png) {
    const {width, height, channels, pixels} = decodePng(png);
    const black = (x, y) => {
        const at = (y * width + x) * channels;
        return pixels[at] <= 4 && pixels[at + 1] <= 4 && pixels[at + 2] <= 4;
    };
    const rowBlack = (y) => Array.from({length: width}, (_, x) => x).every((x) => black(x, y));
    const columnBlack = (x) => Array.from({length: height}, (_, y) => y).every((y) => black(x, y));
    const count = (lines, isBlack) => {
        let n = 0;
        while (n < lines.length && isBlack(lines[n])) ++n;
        return n;
    };
    const rows = Array.from({length: height}, (_, y) => y), columns = Array.from({length: width}, (_, x) => x);
    return {top: count(rows, rowBlack), bottom: count([...rows].reverse(), rowBlack),
        left: count(columns, columnBlack), right: count([...columns].reverse(), columnBlack)};
}
