// PNG pictures: any bytes are either refused with a reason or decode to a
// picture no larger than the game takes, with exactly its pixels.
//
// libpng refuses a chunk whose checksum does not match, so nearly every
// plain mutation would die there; the mutator below mends the checksums of
// the mutated bytes, and the fuzzer reaches the header, sizes and pixel
// data behind them.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/image.h"
#include "fuzz_check.h"

namespace {

constexpr std::size_t kSignatureBytes = 8;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Each chunk is length, type, data and the CRC-32 of type and data.
void mendChecksums(std::uint8_t* data, std::size_t size) {
    std::size_t chunk = kSignatureBytes;
    while (chunk + 12 <= size) {
        const std::size_t length = bigEndian(data + chunk);
        if (length > size - chunk - 12) break;
        const auto crc =
            static_cast<std::uint32_t>(crc32(0, data + chunk + 4, static_cast<uInt>(length + 4)));
        std::uint8_t* stored = data + chunk + 8 + length;
        for (int i = 0; i < 4; ++i) stored[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        chunk += 12 + length;
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    mendChecksums(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Image image;
    std::string error;
    if (!engine::decodePng(data, size, &image, &error)) {
        FUZZ_CHECK(!error.empty(), "a refused picture says why");
        FUZZ_CHECK(image.empty(), "a refused picture leaves the image empty");
        return 0;
    }
    FUZZ_CHECK(image.width >= 1 && image.width <= engine::kMaxPictureSide, "width");
    FUZZ_CHECK(image.height >= 1 && image.height <= engine::kMaxPictureSide, "height");
    FUZZ_CHECK(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4,
               "pixel count");
    return 0;
}
