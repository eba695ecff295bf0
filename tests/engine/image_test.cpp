// PNG pictures: read back as written, from a file or from memory, and
// refused from their header when they are larger than the game can use.
#include "engine/image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace {

using ::testing::HasSubstr;

engine::Image grey(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 128);
    return image;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void appendBigEndian(std::string* bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A PNG of this IHDR (size, then depth, colour type, compression, filter,
// interlace), the chunks given, and the scanlines compressed in one IDAT.
std::string pngOf(std::uint32_t width, std::uint32_t height, const std::string& format,
                  const std::vector<std::pair<std::string, std::string>>& chunks,
                  const std::string& scanlines) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    const auto chunk = [&](const std::string& type, const std::string& data) {
        appendBigEndian(&bytes, static_cast<std::uint32_t>(data.size()));
        const std::string typed = type + data;
        bytes += typed;
        appendBigEndian(&bytes, static_cast<std::uint32_t>(
                                    crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
    };
    std::string header;
    appendBigEndian(&header, width);
    appendBigEndian(&header, height);
    chunk("IHDR", header + format);
    for (const auto& [type, data] : chunks) chunk(type, data);
    std::string pixelData(compressBound(scanlines.size()), '\0');
    uLongf packed = pixelData.size();
    compress(reinterpret_cast<Bytef*>(pixelData.data()), &packed,
             reinterpret_cast<const Bytef*>(scanlines.data()), scanlines.size());
    pixelData.resize(packed);
    chunk("IDAT", pixelData);
    chunk("IEND", "");
    return bytes;
}

// A well-formed PNG (8-bit RGBA) that claims this size but holds the
// compressed bytes of only a few pixels: a damaged file of some 70 bytes.
std::string truncatedPng(std::uint32_t width, std::uint32_t height) {
    return pngOf(width, height, std::string("\x08\x06\x00\x00\x00", 5), {}, std::string(17, '\0'));
}

class ImageTest : public ::testing::Test {
protected:
    std::string saved(const engine::Image& image) {
        const std::string path = folder_.file("picture.png");
        std::string error;
        EXPECT_TRUE(engine::savePng(path, image, &error)) << error;
        return path;
    }

private:
    TemporaryFolder folder_;
};

TEST_F(ImageTest, APictureReadsBackAsWrittenFromAFileAndFromMemory) {
    engine::Image written = grey(3, 2);
    written.pixels[5] = 7;
    const std::string path = saved(written);

    engine::Image fromFile, fromMemory;
    std::string error;
    ASSERT_TRUE(engine::loadPng(path, &fromFile, &error)) << error;
    const std::string bytes = contentsOf(path);
    ASSERT_TRUE(engine::decodePng(bytes.data(), bytes.size(), &fromMemory, &error)) << error;
    for (const engine::Image* read : {&fromFile, &fromMemory}) {
        EXPECT_EQ(read->width, 3);
        EXPECT_EQ(read->height, 2);
        EXPECT_EQ(read->pixels, written.pixels);
    }
}

struct SizeCase {
    int width, height;
    bool usable;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class PictureSize : public ImageTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PictureSize, IsUsableUpToTheLargestSideTheGameTakes) {
    const SizeCase& size = GetParam();
    const std::string path = saved(grey(size.width, size.height));
    engine::Image read;
    std::string error;
    EXPECT_EQ(engine::loadPng(path, &read, &error), size.usable) << error;
    if (size.usable) {
        EXPECT_EQ(read.width, size.width);
    } else {
        EXPECT_TRUE(read.empty()) << "a refused picture leaves the image as it was";
        EXPECT_THAT(error, HasSubstr(std::to_string(size.width) + "x" + std::to_string(size.height)));
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, PictureSize,
                         ::testing::Values(SizeCase{engine::kMaxPictureSide, 1, true},
                                           SizeCase{1, engine::kMaxPictureSide, true},
                                           SizeCase{engine::kMaxPictureSide + 1, 1, false},
                                           SizeCase{1, engine::kMaxPictureSide + 1, false}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A few bytes that claim a huge picture: refused for its size, which only
// the header says, so nothing was set aside for 3.6 GB of pixels that the
// file does not even hold.
TEST_F(ImageTest, AHugePictureIsRefusedFromItsHeaderAlone) {
    const std::string bytes = truncatedPng(30000, 30000);
    engine::Image read;
    std::string error;
    EXPECT_FALSE(engine::decodePng(bytes.data(), bytes.size(), &read, &error));
    EXPECT_THAT(error, HasSubstr("30000x30000"));
}

// A quantised picture is a palette with the alphas of its first colours in
// a tRNS chunk, packed as few bits a pixel as its colours need: it reads as
// the same RGBA as the picture written whole, each index its colour, an
// index past the tRNS entries opaque.
TEST_F(ImageTest, APalettePictureReadsAsTheRgbaOfItsColours) {
    const std::string palette(
        "\x10\x20\x30"
        "\xff\x80\x00"
        "\x01\x02\x03"
        "\xfa\xfb\xfc",
        12);
    const std::string alphas("\x00\x80", 2);  // the third and fourth are opaque
    // Two bits a pixel, three pixels a row: indices 0 1 2, then 3 2 1, each
    // row after its filter byte (none).
    const std::string rows(
        "\x00\x18"
        "\x00\xe4",
        4);
    const std::string bytes =
        pngOf(3, 2, std::string("\x02\x03\x00\x00\x00", 5), {{"PLTE", palette}, {"tRNS", alphas}}, rows);
    engine::Image read;
    std::string error;
    ASSERT_TRUE(engine::decodePng(bytes.data(), bytes.size(), &read, &error)) << error;
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    const std::vector<std::uint8_t> expected = {
        0x10, 0x20, 0x30, 0x00, 0xff, 0x80, 0x00, 0x80, 0x01, 0x02, 0x03, 0xff,
        0xfa, 0xfb, 0xfc, 0xff, 0x01, 0x02, 0x03, 0xff, 0xff, 0x80, 0x00, 0x80,
    };
    EXPECT_EQ(read.pixels, expected);
}

}  // namespace
