// trim_picture DRAWN OUTPUT RECORD - trims a drawn picture to its visible
// content, as sprite-sheet packers do.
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
// cut into square cells of kCell pixels; a cell is visible when a pixel of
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
// game places it right even without the manifest (engine/picture_header.h).
// A picture that keeps all of itself is copied as drawn.
//
// The pixels kept are the drawn ones, byte for byte, and the same input
// always gives the same bytes. Built by assets/CMakeLists.txt for the
// machine that builds (under node in the browser build).
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image.h"

namespace {

constexpr int kBorder = 1;  // fully transparent pixels kept around the visible content
constexpr std::size_t kSignatureAndHeader = 8 + 25;  // where the chunks after IHDR start
constexpr int kCell = 16;  // side of the cells that visible and opaque parts are made of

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
    int columns, rows;
    std::vector<bool> hold;
    bool at(int column, int row) const { return hold[static_cast<std::size_t>(row) * columns + column]; }
};

template <class Test>
Cells cellsWhere(const engine::Image& picture, bool every, Test test) {
    Cells cells{(picture.width + kCell - 1) / kCell, (picture.height + kCell - 1) / kCell, {}};
    for (int row = 0; row < cells.rows; ++row)
        for (int column = 0; column < cells.columns; ++column) {
            const int left = std::max(column * kCell - 1, 0);
            const int right = std::min((column + 1) * kCell + 1, picture.width);
            const int top = std::max(row * kCell - 1, 0),
                      bottom = std::min((row + 1) * kCell + 1, picture.height);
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
        const int top = std::max(row * kCell, within.top),
                  bottom = std::min((row + 1) * kCell, within.bottom);
        for (int column = 0; top < bottom && column < cells.columns; ++column) {
            if (!cells.at(column, row)) continue;
            const int first = column;
            while (column + 1 < cells.columns && cells.at(column + 1, row)) ++column;
            const Box run{std::max(first * kCell, within.left), top,
                          std::min((column + 1) * kCell, within.right), bottom};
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

std::string partsLine(const std::vector<Box>& parts) {
    if (parts.empty()) return "-";
    std::string line;
    for (const Box& part : parts)
        line += (line.empty() ? "" : " ") + std::to_string(part.left) + "," + std::to_string(part.top) + "," +
                std::to_string(part.right - part.left) + "," + std::to_string(part.bottom - part.top);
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

// A chunk of two numbers in pixels (unit 0), as vpAg and oFFs hold them.
std::string placeChunk(const char* type, std::uint32_t first, std::uint32_t second) {
    std::string body = type;
    appendBigEndian(&body, first);
    appendBigEndian(&body, second);
    body.push_back('\0');
    std::string chunk;
    appendBigEndian(&chunk, static_cast<std::uint32_t>(body.size() - 4));
    chunk += body;
    appendBigEndian(&chunk, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                                             reinterpret_cast<const Bytef*>(body.data()),
                                                             static_cast<uInt>(body.size()))));
    return chunk;
}

bool encode(const engine::Image& image, std::string* png) {
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&header, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return false;
    png->resize(size);
    return png_image_write_to_memory(&header, png->data(), &size, 0, image.pixels.data(), 0, nullptr) != 0;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "trim_picture: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: trim_picture DRAWN OUTPUT RECORD");
    const std::string drawnPath = argv[1], outputPath = argv[2], recordPath = argv[3];
    engine::Image picture;
    std::string error;
    if (!engine::loadPng(drawnPath, &picture, &error)) return fail(drawnPath + ": " + error);

    const Box box = visibleBox(picture);
    std::string png;
    if (box.left == 0 && box.top == 0 && box.right == picture.width && box.bottom == picture.height) {
        std::ifstream drawn(drawnPath, std::ios::binary);  // nothing to cut, nothing to encode again
        png.assign(std::istreambuf_iterator<char>(drawn), std::istreambuf_iterator<char>());
    } else {
        if (!encode(cropped(picture, box), &png)) return fail(outputPath + ": the picture cannot be encoded");
        png.insert(kSignatureAndHeader, placeChunk("vpAg", static_cast<std::uint32_t>(picture.width),
                                                   static_cast<std::uint32_t>(picture.height)) +
                                            placeChunk("oFFs", static_cast<std::uint32_t>(box.left),
                                                       static_cast<std::uint32_t>(box.top)));
    }
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    output << png;
    std::ofstream record(recordPath, std::ios::trunc);
    const std::vector<Box> visible =
        cellRuns(cellsWhere(picture, false, [](std::uint8_t alpha) { return alpha != 0; }), box);
    const std::vector<Box> opaque =
        cellRuns(cellsWhere(picture, true, [](std::uint8_t alpha) { return alpha == 255; }), box);
    record << picture.width << ' ' << picture.height << ' ' << box.left << ' ' << box.top << ' '
           << box.right - box.left << ' ' << box.bottom - box.top << '\n'
           << partsLine(visible) << '\n'
           << partsLine(opaque) << '\n';
    if (!output || !record) return fail("cannot write " + outputPath + " or " + recordPath);
    return 0;
}
