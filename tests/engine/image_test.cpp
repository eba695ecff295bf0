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

// A well-formed PNG (8-bit RGBA) that claims this size but holds the
// compressed bytes of only a few pixels: a damaged file of some 70 bytes.
std::string truncatedPng(std::uint32_t width, std::uint32_t height) {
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
    header += std::string("\x08\x06\x00\x00\x00", 5);  // depth, RGBA, compression, filter, interlace
    const std::string fewPixels(17, '\0');
    std::string pixelData(compressBound(fewPixels.size()), '\0');
    uLongf packed = pixelData.size();
    compress(reinterpret_cast<Bytef*>(pixelData.data()), &packed,
             reinterpret_cast<const Bytef*>(fewPixels.data()), fewPixels.size());
    pixelData.resize(packed);
    chunk("IHDR", header);
    chunk("IDAT", pixelData);
    chunk("IEND", "");
    return bytes;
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

}  // namespace
