// PNG headers read without the pixels: a plain file is its whole picture, a
// trimmed one says where it lies in its whole picture, and a header that is
// damaged or places the picture oddly is refused with a reason.
#include "engine/picture_header.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <ostream>
#include <string>

#include "engine/image.h"
#include "engine_fixture.h"
#include "manifest_writer.h"

namespace {

using ::testing::HasSubstr;

std::string bigEndian(std::uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    return bytes;
}

std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()),
                            static_cast<uInt>(body.size()));
    return bigEndian(static_cast<std::uint32_t>(data.size())) + body +
           bigEndian(static_cast<std::uint32_t>(crc));
}

// Two numbers in pixels, as oFFs and vpAg hold them.
std::string place(std::uint32_t a, std::uint32_t b, char unit = 0) {
    return bigEndian(a) + bigEndian(b) + unit;
}

class PictureHeaderTest : public ::testing::Test {
protected:
    // A real 12x10 PNG with these chunks put in after its header.
    void writePng(const std::string& extraChunks) {
        engine::Image image{12, 10, std::vector<std::uint8_t>(12 * 10 * 4, 77)};
        std::string error;
        ASSERT_TRUE(engine::savePng(path(), image, &error)) << error;
        const std::string png = fileContents(path());
        std::ofstream(path(), std::ios::binary | std::ios::trunc)
            << png.substr(0, 33) + extraChunks + png.substr(33);
    }
    std::string path() const { return folder_.file("picture.png"); }

    TemporaryFolder folder_;
};

TEST_F(PictureHeaderTest, APlainFileIsItsWholePicture) {
    writePng("");
    engine::PictureHeader header;
    std::string error;
    ASSERT_TRUE(engine::readPictureHeader(path(), &header, &error)) << error;
    EXPECT_EQ(header.width, 12);
    EXPECT_EQ(header.height, 10);
    EXPECT_EQ(header.stored, (engine::PixelRect{0, 0, 12, 10}));
}

// Other chunks before the pixels (here a text) are passed over.
TEST_F(PictureHeaderTest, ATrimmedFileSaysWhereItLiesInItsWholePicture) {
    writePng(chunk("tEXt", std::string("Comment\0trimmed", 15)) + chunk("vpAg", place(768, 1024)) +
             chunk("oFFs", place(244, 586)));
    engine::PictureHeader header;
    std::string error;
    ASSERT_TRUE(engine::readPictureHeader(path(), &header, &error)) << error;
    EXPECT_EQ(header.width, 768);
    EXPECT_EQ(header.height, 1024);
    EXPECT_EQ(header.stored, (engine::PixelRect{244, 586, 12, 10}));
}

// Kept at half its size, the file's 12x10 pixels stand for 24x20 of it.
TEST_F(PictureHeaderTest, AFileKeptSmallerSaysByHowMuch) {
    writePng(chunk("vpAg", place(768, 1024)) + chunk("oFFs", place(244, 586)) +
             chunk("deNs", std::string(1, '\2')));
    engine::PictureHeader header;
    std::string error;
    ASSERT_TRUE(engine::readPictureHeader(path(), &header, &error)) << error;
    EXPECT_EQ(header.width, 768);
    EXPECT_EQ(header.stored, (engine::PixelRect{244, 586, 24, 20}));
}

struct BadHeaderCase {
    const char* name;
    std::string chunks;
    const char* reason;
};
void PrintTo(const BadHeaderCase& c, std::ostream* os) { *os << c.name; }

class BadHeader : public PictureHeaderTest, public ::testing::WithParamInterface<BadHeaderCase> {};

TEST_P(BadHeader, IsRefusedWithItsReason) {
    writePng(GetParam().chunks);
    engine::PictureHeader header;
    std::string error;
    EXPECT_FALSE(engine::readPictureHeader(path(), &header, &error));
    EXPECT_THAT(error, HasSubstr(GetParam().reason));
}

std::string damagedPage() {
    std::string page = chunk("vpAg", place(768, 1024));
    page[10] = static_cast<char>(page[10] ^ 1);
    return page;
}

std::string manyChunks() {
    std::string chunks;
    for (int i = 0; i < engine::kMaxHeaderChunks; ++i) chunks += chunk("tEXt", std::string("a\0b", 3));
    return chunks;
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, BadHeader,
    ::testing::Values(
        BadHeaderCase{"pageFailsItsCrc", damagedPage(), "CRC"},
        BadHeaderCase{"offsetInMicrometres", chunk("oFFs", place(3, 4, 1)), "cannot use"},
        BadHeaderCase{"negativeOffset", chunk("oFFs", place(0xFFFFFFFFu, 4)), "cannot use"},
        BadHeaderCase{"pageTooLarge", chunk("vpAg", place(engine::kMaxPictureSide + 1, 10)), "cannot use"},
        BadHeaderCase{"offsetWithoutAPage", chunk("oFFs", place(1, 0)), "outside"},
        BadHeaderCase{"pixelsBeyondThePage", chunk("vpAg", place(20, 20)) + chunk("oFFs", place(9, 0)),
                      "outside"},
        BadHeaderCase{"pageOfTheWrongLength", chunk("vpAg", place(20, 20) + "x"), "broken chunk"},
        BadHeaderCase{"tooManyChunks", manyChunks(), "too many chunks"},
        BadHeaderCase{"scaleOfNothing", chunk("deNs", std::string(1, '\0')), "scale"},
        BadHeaderCase{"scaleTooLarge", chunk("deNs", std::string(1, '\x09')), "scale"},
        BadHeaderCase{"scaledBeyondThePage",
                      chunk("vpAg", place(20, 20)) + chunk("deNs", std::string(1, '\2')), "outside"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureHeaderTest, AFileThatIsNoPngOrEndsInItsHeaderIsRefused) {
    for (const std::string& contents : {std::string("just some words"), std::string("\x89PNG\r\n\x1a\n"),
                                        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18)}) {
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << contents;
        engine::PictureHeader header;
        std::string error;
        EXPECT_FALSE(engine::readPictureHeader(path(), &header, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
