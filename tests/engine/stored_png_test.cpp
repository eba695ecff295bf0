// The browser build's own PNG writer and CRC-32, which stand in for
// libpng's and zlib's there: a frame it writes reads back through libpng
// pixel for pixel, and its CRC-32 is zlib's.
#include "engine/stored_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/crc32.h"
#include "engine_fixture.h"

namespace {

// Every channel's every value somewhere, alpha too: a writer that mixed up
// channels, rows or premultiplied anything reads back differently.
engine::Image patterned(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 4 / width * 13) & 0xFF);
    return image;
}

TEST(StoredPng, ReadsBackThroughLibpngAsWritten) {
    TemporaryFolder folder;
    // One stored block; a frame whose rows cross the blocks' 65535 bytes;
    // a single pixel.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{16, 9}, {768, 1024}, {1, 1}}) {
        const engine::Image written = patterned(width, height);
        const std::string path = folder.file("frame.png");
        std::string error;
        ASSERT_TRUE(engine::saveStoredPng(path, written, &error)) << error;
        engine::Image read;
        ASSERT_TRUE(engine::loadPng(path, &read, &error)) << width << "x" << height << ": " << error;
        EXPECT_EQ(read.width, width);
        EXPECT_EQ(read.height, height);
        EXPECT_TRUE(read.pixels == written.pixels) << width << "x" << height;
    }
}

TEST(StoredPng, SaysWhenTheFileCannotBeWritten) {
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(engine::saveStoredPng(folder.file("no-such-folder/frame.png"), patterned(2, 2), &error));
    EXPECT_NE(error.find("no-such-folder/frame.png"), std::string::npos) << error;
}

TEST(Crc32, IsZlibsInOneGoOrInParts) {
    const std::string bytes = "IHDR\x00\x00\x03\x00 every byte value: \xff\x80\x01";
    for (std::size_t split : {std::size_t{0}, std::size_t{4}, bytes.size()}) {
        const std::uint32_t ours = engine::updateCrc32(engine::updateCrc32(0, bytes.data(), split),
                                                       bytes.data() + split, bytes.size() - split);
        const uLong zlibs =
            crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        EXPECT_EQ(ours, zlibs) << "split at " << split;
    }
    EXPECT_EQ(engine::updateCrc32(0, "", 0), 0u);
}

}  // namespace
