#include "engine/picture_header.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/crc32.h"
#include "engine/image.h"

namespace engine {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The chunks read, with the length each must have.
constexpr std::uint32_t kHeaderLength = 13;  // IHDR
constexpr std::uint32_t kPlaceLength = 9;    // oFFs and vpAg: two numbers and a unit, 0 for pixels
constexpr std::uint32_t kScaleLength = 1;    // deNs: picture pixels to a pixel of the file

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::uint32_t bigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

bool fail(std::string* error, const std::string& reason) {
    *error = reason;
    return false;
}

// Two numbers of a placing chunk, which must count pixels.
bool readPlace(const unsigned char* data, int* first, int* second) {
    const std::uint32_t a = bigEndian(data), b = bigEndian(data + 4);
    if (data[8] != 0 || a > static_cast<std::uint32_t>(kMaxPictureSide) ||
        b > static_cast<std::uint32_t>(kMaxPictureSide))
        return false;
    *first = static_cast<int>(a);
    *second = static_cast<int>(b);
    return true;
}

}  // namespace

bool readPictureHeader(const std::string& path, PictureHeader* header, std::string* error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return fail(error, "cannot open " + path);
    unsigned char signature[sizeof kSignature];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        std::memcmp(signature, kSignature, sizeof kSignature) != 0)
        return fail(error, "not a PNG file");

    int width = 0, height = 0, wholeWidth = 0, wholeHeight = 0, x = 0, y = 0, scale = 1;
    bool reachedPixels = false;
    for (int chunk = 0; chunk < kMaxHeaderChunks && !reachedPixels; ++chunk) {
        unsigned char start[8];
        if (std::fread(start, 1, sizeof start, file.get()) != sizeof start)
            return fail(error, "the PNG file ends before its pixels");
        const std::uint32_t length = bigEndian(start);
        const char* type = reinterpret_cast<const char*>(start + 4);
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        if (chunk == 0 && !isHeader) return fail(error, "the PNG file does not start with its header");
        reachedPixels = std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0;
        if (reachedPixels) break;
        const bool isOffset = std::memcmp(type, "oFFs", 4) == 0, isPage = std::memcmp(type, "vpAg", 4) == 0;
        const bool isScale = std::memcmp(type, "deNs", 4) == 0;
        if (!isHeader && !isOffset && !isPage && !isScale) {
            if (length > 0x7fffffffu || std::fseek(file.get(), static_cast<long>(length) + 4, SEEK_CUR) != 0)
                return fail(error, "the PNG file has a broken chunk");
            continue;
        }

        unsigned char data[kHeaderLength + 4];  // the longest chunk read, and its CRC
        if (length != (isHeader  ? kHeaderLength
                       : isScale ? kScaleLength
                                 : kPlaceLength) ||
            std::fread(data, 1, length + 4, file.get()) != length + 4)
            return fail(error, "the PNG file has a broken chunk");
        const std::uint32_t crc = updateCrc32(updateCrc32(0, start + 4, 4), data, length);
        if (crc != bigEndian(data + length))
            return fail(error, "the PNG file has a chunk that fails its CRC");
        if (isHeader) {
            const std::uint32_t w = bigEndian(data), h = bigEndian(data + 4);
            if (w == 0 || h == 0) return fail(error, "the PNG file has no pixels");
            if (w > static_cast<std::uint32_t>(kMaxPictureSide) ||
                h > static_cast<std::uint32_t>(kMaxPictureSide))
                return fail(error, "the picture is " + std::to_string(w) + "x" + std::to_string(h) +
                                       " pixels, more than the " + std::to_string(kMaxPictureSide) +
                                       " a side the game can use");
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (isScale) {
            if (data[0] < 1 || data[0] > kMaxPictureScale)
                return fail(error, "the PNG file has a scale the game cannot use");
            scale = data[0];
        } else if (!readPlace(data, isOffset ? &x : &wholeWidth, isOffset ? &y : &wholeHeight)) {
            return fail(error, "the PNG file places its picture in a way the game cannot use");
        }
    }
    if (!reachedPixels) return fail(error, "the PNG file has too many chunks before its pixels");
    width *= scale;
    height *= scale;
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return fail(error, "the picture is more than the " + std::to_string(kMaxPictureSide) +
                               " pixels a side the game can use");
    if (wholeWidth == 0 || wholeHeight == 0) {
        wholeWidth = width;
        wholeHeight = height;
    }
    if (x > wholeWidth - width || y > wholeHeight - height)
        return fail(error, "the PNG file places its pixels outside its picture");
    *header = {wholeWidth, wholeHeight, {x, y, width, height}};
    return true;
}

}  // namespace engine
