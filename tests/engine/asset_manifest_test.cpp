// The asset manifest: read strictly, a bad line refusing the whole of it,
// and files told apart from the ones the build made.
#include "engine/asset_manifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine_fixture.h"
#include "manifest_writer.h"

namespace {

using ::testing::HasSubstr;

TEST(AssetManifest, ReadsFilesAndPicturesSkippingCommentsAndBlankLines) {
    engine::AssetManifest manifest;
    std::string error;
    ASSERT_TRUE(engine::AssetManifest::parse(
        "# made by the build\n"
        "bandaid add.mp3\t5245\t663b800d\n"
        "\n"
        "tray.png\t1800\t0000abcd\t768\t300\t4\t10\t760\t290\n"
        "leg.png\t900\t0000abcd\t64\t64\t2\t0\t60\t64\t2,0,60,32 16,32,16,32\t-\n"
        "bg.png\t900\t0000abcd\t64\t64\t0\t0\t64\t64\t0,0,64,64\t0,0,64,64\n",
        &manifest, &error))
        << error;

    const engine::AssetEntry* sound = manifest.find("bandaid add.mp3");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->bytes, 5245u);
    EXPECT_EQ(sound->crc32, 0x663b800du);
    EXPECT_FALSE(sound->isPicture());

    const engine::AssetEntry* tray = manifest.find("tray.png");
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->isPicture());
    EXPECT_EQ(tray->width, 768);
    EXPECT_EQ(tray->height, 300);
    EXPECT_EQ(tray->trimmed, (engine::PixelRect{4, 10, 760, 290}));
    EXPECT_TRUE(tray->visibleParts.empty());
    EXPECT_EQ(manifest.find("tray"), nullptr);

    const engine::AssetEntry* leg = manifest.find("leg.png");
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->visibleParts, (std::vector<engine::PixelRect>{{2, 0, 60, 32}, {16, 32, 16, 32}}));
    EXPECT_TRUE(leg->opaqueParts.empty());
    EXPECT_EQ(manifest.find("bg.png")->opaqueParts, (std::vector<engine::PixelRect>{{0, 0, 64, 64}}));
}

struct BadManifestCase {
    const char* name;
    const char* line;
    const char* reason;
};
void PrintTo(const BadManifestCase& c, std::ostream* os) { *os << c.name; }

class BadManifestLine : public ::testing::TestWithParam<BadManifestCase> {};

// The line is the third, after a good one: the error names it, and nothing
// of the manifest is kept, not even the good line.
TEST_P(BadManifestLine, RefusesTheWholeManifestNamingTheLine) {
    engine::AssetManifest manifest;
    std::string error;
    const std::string text = std::string("# header\nclick.mp3\t10\t0000abcd\n") + GetParam().line + "\n";
    EXPECT_FALSE(engine::AssetManifest::parse(text, &manifest, &error));
    EXPECT_THAT(error, HasSubstr("line 3 "));
    EXPECT_THAT(error, HasSubstr(GetParam().reason));
    EXPECT_TRUE(manifest.empty());
}

const std::string kMaxSide = std::to_string(engine::kMaxPictureSide);
const std::string kTooWide =
    "big.png\t10\t0000abcd\t" + std::to_string(engine::kMaxPictureSide + 1) + "\t10\t0\t0\t10\t10";

INSTANTIATE_TEST_SUITE_P(
    Lines, BadManifestLine,
    ::testing::Values(
        BadManifestCase{"noChecksum", "a.png\t10", "fields"},
        BadManifestCase{"halfAPicture", "a.png\t10\t0000abcd\t64\t64", "fields"},
        BadManifestCase{"spacesNotTabs", "a.png 10 0000abcd", "fields"},
        BadManifestCase{"noName", "\t10\t0000abcd", "names no file"},
        BadManifestCase{"negativeLength", "a.png\t-10\t0000abcd", "length"},
        BadManifestCase{"lengthWithUnits", "a.png\t10kB\t0000abcd", "length"},
        BadManifestCase{"lengthTooLong", "a.png\t99999999999999999999\t0000abcd", "length"},
        BadManifestCase{"shortChecksum", "a.png\t10\tabcd", "CRC-32"},
        BadManifestCase{"checksumNotHex", "a.png\t10\t0000abcg", "CRC-32"},
        BadManifestCase{"emptyPicture", "a.png\t10\t0000abcd\t0\t64\t0\t0\t1\t1", "picture size"},
        BadManifestCase{"pictureTooWide", kTooWide.c_str(), kMaxSide.c_str()},
        BadManifestCase{"trimOutsideIt", "a.png\t10\t0000abcd\t64\t64\t60\t0\t8\t8", "outside"},
        BadManifestCase{"partsWithoutOpaque", "a.png\t10\t0000abcd\t64\t64\t0\t0\t8\t8\t0,0,8,8", "fields"},
        BadManifestCase{"partOutsideTheTrim", "a.png\t10\t0000abcd\t64\t64\t0\t0\t8\t8\t0,0,9,8\t-", "parts"},
        BadManifestCase{"partOfNoArea", "a.png\t10\t0000abcd\t64\t64\t0\t0\t8\t8\t0,0,0,8\t-", "parts"},
        BadManifestCase{"partOfThreeNumbers", "a.png\t10\t0000abcd\t64\t64\t0\t0\t8\t8\t0,0,8\t-", "parts"},
        BadManifestCase{"partsTwoSpacesApart", "a.png\t10\t0000abcd\t64\t64\t0\t0\t8\t8\t0,0,4,4  4,4,4,4\t-",
                        "parts"},
        BadManifestCase{"partOverflowing", "a.png\t10\t0000abcd\t64\t64\t0\t0\t8\t8\t-\t2147483647,0,8,8",
                        "parts"},
        BadManifestCase{"sameFileTwice", "click.mp3\t10\t0000abcd", "second time"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetManifest, AFolderWithoutOneVouchesForNothing) {
    TemporaryFolder folder;
    engine::AssetManifest manifest;
    std::string error;
    EXPECT_TRUE(engine::AssetManifest::load(folder.path().string(), &manifest, &error));
    EXPECT_TRUE(manifest.empty());
    EXPECT_TRUE(error.empty());
}

TEST(AssetManifest, OneTooLongToBeTheBuildsIsRefusedUnread) {
    TemporaryFolder folder;
    {
        std::ofstream out(folder.file(engine::AssetManifest::kFileName));
        const std::string line = "a.png\t10\t0000abcd\n";
        for (std::size_t written = 0; written <= engine::AssetManifest::kMaxManifestBytes;
             written += line.size())
            out << line;
    }
    engine::AssetManifest manifest;
    std::string error;
    EXPECT_FALSE(engine::AssetManifest::load(folder.path().string(), &manifest, &error));
    EXPECT_THAT(error, HasSubstr("longer than"));
    EXPECT_TRUE(manifest.empty());
}

// What the build wrote, then the same file damaged in each way a file can be.
TEST(AssetManifest, OnlyTheFileTheBuildMadeMatchesItsEntry) {
    TemporaryFolder folder;
    std::ofstream(folder.file("note.txt"), std::ios::binary) << "some bytes the build made";
    writeManifest(folder.path().string(), {manifestLine(folder.path().string(), "note.txt")});
    engine::AssetManifest manifest;
    std::string error;
    ASSERT_TRUE(engine::AssetManifest::load(folder.path().string(), &manifest, &error)) << error;
    const engine::AssetEntry* entry = manifest.find("note.txt");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(engine::matchesEntry(folder.file("note.txt"), *entry, &error)) << error;

    flipABit(folder.file("note.txt"));
    EXPECT_FALSE(engine::matchesEntry(folder.file("note.txt"), *entry, &error));
    EXPECT_THAT(error, HasSubstr("CRC-32"));

    std::ofstream(folder.file("note.txt"), std::ios::app) << "!";
    EXPECT_FALSE(engine::matchesEntry(folder.file("note.txt"), *entry, &error));
    EXPECT_THAT(error, HasSubstr("bytes"));

    std::remove(folder.file("note.txt").c_str());
    EXPECT_FALSE(engine::matchesEntry(folder.file("note.txt"), *entry, &error));
    EXPECT_THAT(error, HasSubstr("cannot open"));
}

}  // namespace
