// trim_picture DRAWN OUTPUT RECORD [SCALE] - trims a drawn picture to its
// visible content, as sprite-sheet packers do.
//
// SCALE (1 unless given) is how many of the picture's pixels a pixel of the
// drawing spans, on each side: a picture with no detail finer than that is
// drawn smaller and kept so, at a SCALE-squared part of the memory, and
// everything recorded below is in the picture's own pixels.
//
// DRAWN is the whole picture as rsvg-convert drew it. OUTPUT gets the
// smallest rectangle of it that holds every pixel that is not fully
// transparent, with one fully transparent pixel around it wherever the
// picture has room: bilinear filtering samples that border at the edge of
// the trimmed picture, and reads the same there as in the whole one. RECORD
// gets three lines for tools/write_manifest.py, in pixels from the top-left
// corner: "WIDTH HEIGHT X Y TRIM-WIDTH TRIM-HEIGHT", the whole picture's
// size and where the trimmed part lies in it; then the visible parts and
// the opaque parts, each a line of rectangles "X,Y,W,H" separated by
// spaces, or "-" for none. A picture with nothing visible keeps its
// top-left pixel, since a PNG cannot be empty.
//
// The parts let a renderer fill only the pixels that show. The picture is
// cut into square cells of kCell of its pixels; a cell is visible when a pixel of
// it or of the one-pixel ring around it is not fully transparent (bilinear
// filtering reads that ring at the cell's edge), and opaque when all of
// those pixels are wholly opaque (so it hides what lies under it however it
// is filtered). Each row's runs of visible cells, cut to the trimmed part,
// are the visible parts, a run the same as the one above it joining it; the
// opaque parts are made the same way.
//
// A trimmed file also says the same itself, as image tools record a
// trimmed picture's page: a vpAg chunk (the whole picture's size) and an
// oFFs chunk (the offset), both in pixels, right after its header; so the
// game places it right even without the manifest (engine/picture_header.h);
// at a SCALE above 1, a deNs chunk of one byte says the SCALE. A picture
// that keeps all of itself at scale 1 is copied as drawn.
//
// The pixels kept are the drawn ones, byte for byte, and the same input
// always gives the same bytes: as a palette where they have at most 256
// colours (a quantised drawing), else as RGBA, at zlib's best compression. Built by assets/CMakeLists.txt for
// the machine that builds (under node in the browser build).
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/picture_header.h"

namespace {

constexpr int kBorder = 1;  // fully transparent pixels kept around the visible content
constexpr std::size_t kSignatureAndHeader = 8 + 25;  // where the chunks after IHDR start
constexpr int kCell = 16;  // side of the cells that visible and opaque parts are made of, in picture pixels

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

std::uint8_t alphaAt(const engine::Image& picture, int x, int y) {
    return picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3];
}

// The cells of the picture, row by row, where every pixel of the cell and
// of its one-pixel ring (as far as the picture goes) passes the test, or
// where any does.
struct Cells {
    int side;  // in pixels of the drawing
    int columns, rows;
    std::vector<bool> hold;
    bool at(int column, int row) const { return hold[static_cast<std::size_t>(row) * columns + column]; }
};

template <class Test>
Cells cellsWhere(const engine::Image& picture, int side, bool every, Test test) {
    Cells cells{side, (picture.width + side - 1) / side, (picture.height + side - 1) / side, {}};
    for (int row = 0; row < cells.rows; ++row)
        for (int column = 0; column < cells.columns; ++column) {
            const int left = std::max(column * cells.side - 1, 0);
            const int right = std::min((column + 1) * cells.side + 1, picture.width);
            const int top = std::max(row * cells.side - 1, 0),
                      bottom = std::min((row + 1) * cells.side + 1, picture.height);
            bool holds = every;
            for (int y = top; y < bottom && holds == every; ++y)
                for (int x = left; x < right && holds == every; ++x)
                    if (test(alphaAt(picture, x, y)) != every) holds = !every;
            cells.hold.push_back(holds);
        }
    return cells;
}

// Each row's runs of cells that hold, cut to `within`; a run the same as
// one right above it makes that one taller instead.
std::vector<Box> cellRuns(const Cells& cells, const Box& within) {
    std::vector<Box> runs;
    for (int row = 0; row < cells.rows; ++row) {
        const int top = std::max(row * cells.side, within.top),
                  bottom = std::min((row + 1) * cells.side, within.bottom);
        for (int column = 0; top < bottom && column < cells.columns; ++column) {
            if (!cells.at(column, row)) continue;
            const int first = column;
            while (column + 1 < cells.columns && cells.at(column + 1, row)) ++column;
            const Box run{std::max(first * cells.side, within.left), top,
                          std::min((column + 1) * cells.side, within.right), bottom};
            if (run.left >= run.right) continue;
            const auto same = std::find_if(runs.begin(), runs.end(), [&](const Box& box) {
                return box.left == run.left && box.right == run.right && box.bottom == run.top;
            });
            if (same != runs.end())
                same->bottom = run.bottom;
            else
                runs.push_back(run);
        }
    }
    return runs;
}

// The parts in the picture's pixels, `scale` of them to a pixel of the file.
std::string partsLine(const std::vector<Box>& parts, int scale) {
    if (parts.empty()) return "-";
    std::string line;
    for (const Box& part : parts)
        line += (line.empty() ? "" : " ") + std::to_string(part.left * scale) + "," +
                std::to_string(part.top * scale) + "," + std::to_string((part.right - part.left) * scale) +
                "," + std::to_string((part.bottom - part.top) * scale);
    return line;
}

Box visibleBox(const engine::Image& picture) {
    Box box{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] != 0)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    if (box.right == 0) return {0, 0, 1, 1};
    return {std::max(box.left - kBorder, 0), std::max(box.top - kBorder, 0),
            std::min(box.right + kBorder, picture.width), std::min(box.bottom + kBorder, picture.height)};
}

engine::Image cropped(const engine::Image& picture, const Box& box) {
    engine::Image part;
    part.width = box.right - box.left;
    part.height = box.bottom - box.top;
    for (int y = box.top; y < box.bottom; ++y) {
        const auto row =
            picture.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * picture.width + box.left) * 4;
        part.pixels.insert(part.pixels.end(), row, row + static_cast<std::ptrdiff_t>(part.width) * 4);
    }
    return part;
}

void appendBigEndian(std::string* bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::string chunk(const std::string& body);

// A chunk of two numbers in pixels (unit 0), as vpAg and oFFs hold them.
std::string placeChunk(const char* type, std::uint32_t first, std::uint32_t second) {
    std::string body = type;
    appendBigEndian(&body, first);
    appendBigEndian(&body, second);
    body.push_back('\0');
    return chunk(body);
}

// A chunk of one byte.
std::string byteChunk(const char* type, std::uint8_t value) {
    std::string body = type;
    body.push_back(static_cast<char>(value));
    return chunk(body);
}

// The chunk of this type and data (`body`), with its length and CRC.
std::string chunk(const std::string& body) {
    std::string bytes;
    appendBigEndian(&bytes, static_cast<std::uint32_t>(body.size() - 4));
    bytes += body;
    appendBigEndian(&bytes, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                                             reinterpret_cast<const Bytef*>(body.data()),
                                                             static_cast<uInt>(body.size()))));
    return bytes;
}

// A picture of at most 256 colours (a quantised drawing) as a palette and
// one index a pixel, with the partly transparent colours first so that the
// tRNS chunk holding their alpha stays short; nothing for one of more.
struct Palette {
    std::vector<std::uint32_t> colours;  // RGBA, red in the top byte
    std::vector<std::uint8_t> indices;
};

std::uint32_t colourAt(const engine::Image& image, std::size_t pixel) {
    const std::uint8_t* p = &image.pixels[pixel * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool paletteOf(const engine::Image& image, Palette* palette) {
    constexpr std::size_t kMaxColours = 256;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    std::vector<std::uint32_t> sorted;
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) sorted.push_back(colourAt(image, pixel));
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.size() > kMaxColours) return false;
    // Each colour's index, in the order of `sorted`: the see-through ones first.
    std::vector<std::uint8_t> indexOf(sorted.size());
    palette->colours.clear();
    for (const bool seeThrough : {true, false})
        for (std::size_t at = 0; at < sorted.size(); ++at)
            if (((sorted[at] & 0xFF) != 0xFF) == seeThrough) {
                indexOf[at] = static_cast<std::uint8_t>(palette->colours.size());
                palette->colours.push_back(sorted[at]);
            }
    palette->indices.resize(pixels);
    for (std::size_t pixel = 0; pixel < pixels; ++pixel)
        palette->indices[pixel] = indexOf[static_cast<std::size_t>(
            std::lower_bound(sorted.begin(), sorted.end(), colourAt(image, pixel)) - sorted.begin())];
    return true;
}

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// What libpng writes: the rows of pixels, or of indices into entries (the
// first of them with their alphas).
struct Encoding {
    int width, height, depth;
    bool indexed;
    std::vector<png_color> entries;
    std::vector<png_byte> alphas;
    std::vector<png_bytep> rows;
};

bool write(const Encoding& encoding, std::string* bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {  // libpng's errors jump back here
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, bytes, appendToString, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(encoding.width),
                 static_cast<png_uint_32>(encoding.height), encoding.depth,
                 encoding.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (encoding.indexed) {
        png_set_PLTE(png, info, encoding.entries.data(), static_cast<int>(encoding.entries.size()));
        if (!encoding.alphas.empty())
            png_set_tRNS(png, info, encoding.alphas.data(), static_cast<int>(encoding.alphas.size()),
                         nullptr);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(png, info);
    if (encoding.indexed) png_set_packing(png);
    png_write_image(png, const_cast<png_bytepp>(encoding.rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Losslessly, at zlib's best compression: as a palette where one holds the
// picture (unfiltered, which suits indices best), else as RGBA.
bool encode(const engine::Image& image, std::string* bytes) {
    Palette palette;
    Encoding encoding{image.width, image.height, 8, paletteOf(image, &palette), {}, {}, {}};
    for (const std::uint32_t colour : palette.colours) {
        encoding.entries.push_back({static_cast<png_byte>(colour >> 24), static_cast<png_byte>(colour >> 16),
                                    static_cast<png_byte>(colour >> 8)});
        if ((colour & 0xFF) != 0xFF) encoding.alphas.push_back(static_cast<png_byte>(colour));
    }
    const std::size_t count = palette.colours.size();
    if (encoding.indexed) encoding.depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    for (int y = 0; y < image.height; ++y)
        encoding.rows.push_back(
            encoding.indexed
                ? &palette.indices[static_cast<std::size_t>(y) * image.width]
                : const_cast<png_bytep>(&image.pixels[static_cast<std::size_t>(y) * image.width * 4]));
    bytes->clear();
    return write(encoding, bytes);
}

int fail(const std::string& what) {
    std::fprintf(stderr, "trim_picture: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return fail("usage: trim_picture DRAWN OUTPUT RECORD [SCALE]");
    const std::string drawnPath = argv[1], outputPath = argv[2], recordPath = argv[3];
    const int scale = argc == 5 ? std::atoi(argv[4]) : 1;
    if (scale < 1 || scale > engine::kMaxPictureScale)
        return fail("SCALE must be a whole number from 1 to " + std::to_string(engine::kMaxPictureScale));
    engine::Image picture;
    std::string error;
    if (!engine::loadPng(drawnPath, &picture, &error)) return fail(drawnPath + ": " + error);

    const Box box = visibleBox(picture);
    const auto big = [scale](int pixels) { return static_cast<std::uint32_t>(pixels * scale); };
    std::string png;
    if (box.left == 0 && box.top == 0 && box.right == picture.width && box.bottom == picture.height &&
        scale == 1) {
        std::ifstream drawn(drawnPath, std::ios::binary);  // nothing to cut, nothing to encode again
        png.assign(std::istreambuf_iterator<char>(drawn), std::istreambuf_iterator<char>());
    } else {
        if (!encode(cropped(picture, box), &png)) return fail(outputPath + ": the picture cannot be encoded");
        png.insert(kSignatureAndHeader,
                   placeChunk("vpAg", big(picture.width), big(picture.height)) +
                       placeChunk("oFFs", big(box.left), big(box.top)) +
                       (scale > 1 ? byteChunk("deNs", static_cast<std::uint8_t>(scale)) : std::string()));
    }
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    output << png;
    std::ofstream record(recordPath, std::ios::trunc);
    const std::vector<Box> visible = cellRuns(
        cellsWhere(picture, std::max(kCell / scale, 1), false, [](std::uint8_t alpha) { return alpha != 0; }),
        box);
    const std::vector<Box> opaque = cellRuns(cellsWhere(picture, std::max(kCell / scale, 1), true,
                                                        [](std::uint8_t alpha) { return alpha == 255; }),
                                             box);
    record << big(picture.width) << ' ' << big(picture.height) << ' ' << big(box.left) << ' ' << big(box.top)
           << ' ' << big(box.right - box.left) << ' ' << big(box.bottom - box.top) << '\n'
           << partsLine(visible, scale) << '\n'
           << partsLine(opaque, scale) << '\n';
    if (!output || !record) return fail("cannot write " + outputPath + " or " + recordPath);
    return 0;
}
