/*
 * Builds a complete PNG in memory, then writes it out in one go. saveStoredPng lays the image out
 * as filtered rows, storedZlib wraps those in a zlib stream of uncompressed blocks, and putChunk
 * frames the header, the stream and the empty end chunk. The file is opened only once all the
 * bytes are ready, so the failures reported are those of opening, writing and flushing.
 */
#include "engine/stored_png.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/crc32.h"

namespace engine {

namespace {

constexpr std::size_t kMaxStoredBlock = 65535;  // deflate's longest stored block

// Shifting, rather than copying memory, gives the high byte first whatever the machine's byte
// order: 258 becomes 0, 0, 1, 2.
void putBigEndian(std::vector<std::uint8_t>* out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: its length, its type and data, and their CRC.
void putChunk(std::vector<std::uint8_t>* out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // An offset, not a pointer, since the inserts below may move the buffer. It is taken after the
    // length, which the CRC must leave out.
    const std::size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    putBigEndian(out, updateCrc32(0, out->data() + typeAt, out->size() - typeAt));
}

// zlib's stream around stored blocks: its header, the blocks, and the
// Adler-32 of what they hold.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so empty input still gets a final block, of length 0. 70000 bytes make a
    // block of 65535 and a last one of 4465.
    do {
        const std::size_t length = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // Deflate wants the length again with its bits inverted, low byte first: 4465 is 0x1171,
        // stored as 71 11 and then 8e ee.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Reducing after each byte keeps both sums below 65521, so neither overflows and high fits the
    // upper 16 bits. A single byte 5 gives 0x00060006.
    std::uint32_t low = 1, high = 0;
    for (std::uint8_t byte : raw) {
        low = (low + byte) % 65521;
        high = (high + low) % 65521;
    }
    putBigEndian(&out, (high << 16) | low);
    return out;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool saveStoredPng(const std::string& path, const Image& image, std::string* error) {
    std::vector<std::uint8_t> header;
    putBigEndian(&header, static_cast<std::uint32_t>(image.width));
    putBigEndian(&header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, not interlaced
    // Each row behind its filter byte, 0: none.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int row = 0; row < image.height; ++row) {
        raw.push_back(0);
        const auto first =
            image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row));
        raw.insert(raw.end(), first, first + static_cast<std::ptrdiff_t>(rowBytes));
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putChunk(&png, "IHDR", header);
    putChunk(&png, "IDAT", storedZlib(raw));
    putChunk(&png, "IEND", {});

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    // Flushed explicitly because FileCloser drops the result of fclose, where a failure to write
    // buffered bytes would go unnoticed.
    if (!file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() ||
        std::fflush(file.get()) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
