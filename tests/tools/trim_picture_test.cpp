// The asset build's trimming tool on pictures made to show its edges: a
// transparent border where there is room and none beyond the picture, a
// picture with nothing visible, and one with nothing to trim; and the
// visible and opaque parts it records, cell by cell; and the encoding it
// keeps the pixels in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/image.h"
#include "engine/picture_header.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/manifest_writer.h"

namespace {

// 20x10, transparent but for an opaque block from (x0, y0) to before (x1, y1).
engine::Image pictureWithBlock(int x0, int y0, int x1, int y1) {
    engine::Image image{20, 10, std::vector<std::uint8_t>(20 * 10 * 4, 0)};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * 20 + x) * 4)];
            p[0] = static_cast<std::uint8_t>(x * 10);
            p[1] = static_cast<std::uint8_t>(y * 20);
            p[3] = 255;
        }
    return image;
}

// Saves the picture as folder/drawn.png and runs the tool on it, which
// writes folder/kept.png and folder/kept.trim; true when it succeeded.
::testing::AssertionResult trim(const TemporaryFolder& folder, const engine::Image& whole,
                                const char* scale = "") {
    std::string error;
    if (!engine::savePng(folder.file("drawn.png"), whole, &error))
        return ::testing::AssertionFailure() << error;
    const std::string command = std::string(TRIM_PICTURE) + " " + folder.file("drawn.png") + " " +
                                folder.file("kept.png") + " " + folder.file("kept.trim") + " " + scale;
    if (std::system(command.c_str()) != 0) return ::testing::AssertionFailure() << command << " failed";
    return ::testing::AssertionSuccess();
}

struct TrimCase {
    const char* name;
    int x0, y0, x1, y1;          // the visible block
    engine::PixelRect expected;  // what is kept
    const char* parts;           // the record's lines of visible and opaque parts
};
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class TrimPicture : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimPicture, KeepsTheVisiblePartAndSaysWhereItLies) {
    const TrimCase& c = GetParam();
    TemporaryFolder folder;
    const engine::Image whole = pictureWithBlock(c.x0, c.y0, c.x1, c.y1);
    ASSERT_TRUE(trim(folder, whole));

    std::string error;
    const engine::PixelRect& at = c.expected;
    EXPECT_EQ(fileContents(folder.file("kept.trim")),
              "20 10 " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.width) +
                  " " + std::to_string(at.height) + "\n" + c.parts);
    engine::PictureHeader header;
    ASSERT_TRUE(engine::readPictureHeader(folder.file("kept.png"), &header, &error)) << error;
    EXPECT_EQ(header.width, 20);
    EXPECT_EQ(header.height, 10);
    EXPECT_EQ(header.stored, at);

    engine::Image kept;
    ASSERT_TRUE(engine::loadPng(folder.file("kept.png"), &kept, &error)) << error;
    ASSERT_EQ(kept.width, at.width);
    ASSERT_EQ(kept.height, at.height);
    for (int y = 0; y < at.height; ++y)
        for (int x = 0; x < at.width; ++x)
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_EQ(
                    kept.pixels[static_cast<std::size_t>(((y * at.width) + x) * 4 + channel)],
                    whole.pixels[static_cast<std::size_t>((((y + at.y) * 20) + x + at.x) * 4 + channel)])
                    << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TrimPicture,
    ::testing::Values(TrimCase{"inTheMiddle", 5, 3, 9, 6, {4, 2, 6, 5}, "4,2,6,5\n-\n"},
                      TrimCase{"atTheTopLeftCorner", 0, 0, 2, 2, {0, 0, 3, 3}, "0,0,3,3\n-\n"},
                      // The first cell's ring ends at x 16, left of the block.
                      TrimCase{"atTheBottomRightCorner", 17, 8, 20, 10, {16, 7, 4, 3}, "16,7,4,3\n-\n"},
                      TrimCase{"nothingVisible", 0, 0, 0, 0, {0, 0, 1, 1}, "-\n-\n"},
                      TrimCase{"nothingToTrim", 0, 0, 20, 10, {0, 0, 20, 10}, "0,0,20,10\n0,0,20,10\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// 48x48, three cells of 16 a side each way: opaque at x 0..32, y 0..16,
// one pixel further than two cells, so that their rings are opaque too, and
// a speck in the last cell. Two rows of cells show and make one part; the
// speck's cell is a part of its own; only the two cells whose rings are
// wholly opaque hide what is under them.
TEST(TrimPictureParts, AreTheRunsOfCellsThatShowAndOfThoseThatHide) {
    engine::Image whole{48, 48, std::vector<std::uint8_t>(48 * 48 * 4, 0)};
    const auto paint = [&](int x, int y) {
        whole.pixels[static_cast<std::size_t>((y * 48 + x) * 4 + 3)] = 255;
    };
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x) paint(x, y);
    paint(44, 44);
    TemporaryFolder folder;
    ASSERT_TRUE(trim(folder, whole));
    EXPECT_EQ(fileContents(folder.file("kept.trim")), "48 48 0 0 46 46\n0,0,46,32 32,32,14,14\n0,0,32,16\n");
}

// Drawn at half its size, everything recorded and placed is in the whole
// picture's pixels: twice the drawing's, the cells half as many of its own.
TEST(TrimPictureParts, OfAPictureDrawnAtHalfItsSizeAreInItsOwnPixels) {
    TemporaryFolder folder;
    ASSERT_TRUE(trim(folder, pictureWithBlock(5, 3, 9, 6), "2"));
    std::string error;
    EXPECT_EQ(fileContents(folder.file("kept.trim")), "40 20 8 4 12 10\n8,4,12,10\n-\n");
    engine::PictureHeader header;
    ASSERT_TRUE(engine::readPictureHeader(folder.file("kept.png"), &header, &error)) << error;
    EXPECT_EQ(header.width, 40);
    EXPECT_EQ(header.stored, (engine::PixelRect{8, 4, 12, 10}));
}

// A quantised drawing keeps its palette (the colour type, byte 25 of the
// file, is 3) at as few bits a pixel as its colours need, and a drawing of
// more colours than a palette holds stays RGBA (6); both keep every pixel.
struct ColourCase {
    int colours;
    char colourType;
    char depth;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.colours << " colours"; }

class TrimPictureColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(TrimPictureColours, AreKeptAsAPaletteWhereOneHoldsThem) {
    const ColourCase& c = GetParam();
    // 24x24, the colours in rows of 18 from (2, 2), so that it is trimmed
    // from (1, 1) and encoded again; they differ in alpha too, so that the
    // palette's transparency counts.
    engine::Image whole{24, 24, std::vector<std::uint8_t>(24 * 24 * 4, 0)};
    for (int colour = 0; colour < c.colours; ++colour) {
        std::uint8_t* p =
            &whole.pixels[static_cast<std::size_t>(((2 + colour / 18) * 24 + 2 + colour % 18) * 4)];
        p[0] = static_cast<std::uint8_t>(colour);
        p[1] = static_cast<std::uint8_t>(colour >> 8);
        p[2] = 7;
        p[3] = static_cast<std::uint8_t>(255 - colour % 3);
    }
    TemporaryFolder folder;
    ASSERT_TRUE(trim(folder, whole));
    std::string error;
    const std::string bytes = fileContents(folder.file("kept.png"));
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[25], c.colourType);
    EXPECT_EQ(bytes[24], c.depth);

    engine::Image kept;
    ASSERT_TRUE(engine::loadPng(folder.file("kept.png"), &kept, &error)) << error;
    ASSERT_EQ(kept.width, std::min(c.colours, 18) + 2);
    ASSERT_EQ(kept.height, (c.colours + 17) / 18 + 2);
    for (int y = 0; y < kept.height; ++y)
        for (int x = 0; x < kept.width; ++x)
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_EQ(kept.pixels[static_cast<std::size_t>((y * kept.width + x) * 4 + channel)],
                          whole.pixels[static_cast<std::size_t>(((y + 1) * 24 + x + 1) * 4 + channel)])
                    << "at " << x << "," << y;
}

// With the transparent ring, there is one colour more than those painted.
INSTANTIATE_TEST_SUITE_P(Colours, TrimPictureColours,
                         ::testing::Values(ColourCase{1, 3, 1}, ColourCase{15, 3, 4}, ColourCase{16, 3, 8},
                                           ColourCase{255, 3, 8}, ColourCase{256, 6, 8}),
                         [](const auto& info) { return std::to_string(info.param.colours) + "Colours"; });

}  // namespace
