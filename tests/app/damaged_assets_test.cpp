// The game binary on asset folders that differ from the built one: the
// whole drawings instead of the trimmed pictures show the same frames, the
// full-colour drawings frames within the quantising bound; and with any one
// file missing or damaged the whole game still plays to the end, every
// event where and when it was, the file logged once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/asset_manifest.h"
#include "engine/image.h"
#include "engine/picture_header.h"
#include "run_binary.h"
#include "tests/engine/colour_error.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/manifest_writer.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = PEDIMORA_ASSET_DIR;
const std::string kDrawn = PEDIMORA_DRAWN_PICTURE_DIR;
const std::string kFullColour = PEDIMORA_FULL_COLOUR_PICTURE_DIR;
const std::string kWholeGame = "--headless --size 768x1024 --until 107 --trace --replay " PEDIMORA_SOURCE_DIR
                               "/tests/replays/whole_game_leg3.replay";

// The built asset folder as links to its files, the one given left out.
void linkAssets(const TemporaryFolder& folder, const std::string& except = "") {
    for (const fs::directory_entry& file : fs::directory_iterator(kAssets))
        if (file.path().filename() != except)
            fs::create_symlink(file.path(), folder.path() / file.path().filename());
}

// Runs the game on the folder instead of the built one.
BinaryRun runOn(const TemporaryFolder& folder, const std::string& arguments) {
    setenv("PEDIMORA_ASSETS", folder.path().c_str(), 1);
    BinaryRun run = runPedimora(arguments);
    unsetenv("PEDIMORA_ASSETS");
    return run;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The trace without the debug log's lines about one file, and those lines.
std::vector<std::string> withoutLogsAbout(const std::string& trace, const std::string& about,
                                          std::vector<std::string>* logs) {
    std::vector<std::string> kept;
    for (const std::string& line : linesOf(trace)) {
        const bool logsIt = line.find(" log ") != std::string::npos && line.find(about) != std::string::npos;
        (logsIt ? *logs : kept).push_back(line);
    }
    return kept;
}

// The built asset folder with each picture replaced by its whole drawing
// from `drawings`, and without the manifest, which vouches for the trimmed
// files. A picture drawn at half its size is no whole drawing, so it keeps
// its built file.
void linkWholeDrawings(const TemporaryFolder& folder, const std::string& drawings) {
    linkAssets(folder);
    engine::AssetManifest manifest;
    std::string error;
    ASSERT_TRUE(engine::AssetManifest::load(kAssets, &manifest, &error)) << error;
    for (const fs::directory_entry& picture : fs::directory_iterator(drawings)) {
        if (picture.path().extension() != ".png") continue;
        engine::PictureHeader header;
        ASSERT_TRUE(engine::readPictureHeader(picture.path().string(), &header, &error)) << error;
        const engine::AssetEntry* entry = manifest.find(picture.path().filename().string());
        ASSERT_NE(entry, nullptr);
        if (header.width != entry->width) continue;
        fs::remove(folder.path() / picture.path().filename());
        fs::create_symlink(picture.path(), folder.path() / picture.path().filename());
    }
    fs::remove(folder.path() / engine::AssetManifest::kFileName);
}

// Frames of the whole game on leg 3, at these times and this size, from the
// built assets and from the folder: each pair compared by `compare`.
template <class Compare>
void compareFrames(const TemporaryFolder& folder, const char* size, Compare compare) {
    const std::vector<const char*> times = {"5", "30", "45", "63", "88", "104.6"};
    TemporaryFolder shots;
    std::string arguments = std::string("--headless --until 105 --size ") + size + " --replay " +
                            PEDIMORA_SOURCE_DIR + "/tests/replays/whole_game_leg3.replay";
    std::string builtArguments = arguments, folderArguments = arguments;
    for (const char* time : times) {
        builtArguments +=
            std::string(" --screenshot ") + time + ":" + shots.file(std::string("b") + time + ".png");
        folderArguments +=
            std::string(" --screenshot ") + time + ":" + shots.file(std::string("f") + time + ".png");
    }
    const BinaryRun fromBuilt = runPedimora(builtArguments);
    const BinaryRun fromFolder = runOn(folder, folderArguments);
    ASSERT_EQ(fromBuilt.exitCode, 0) << fromBuilt.err;
    ASSERT_EQ(fromFolder.exitCode, 0) << fromFolder.err;
    for (const char* time : times) {
        SCOPED_TRACE(std::string(size) + " at " + time + " s");
        engine::Image built, other;
        std::string error;
        ASSERT_TRUE(engine::loadPng(shots.file(std::string("b") + time + ".png"), &built, &error)) << error;
        ASSERT_TRUE(engine::loadPng(shots.file(std::string("f") + time + ".png"), &other, &error)) << error;
        ASSERT_EQ(built.width, other.width);
        ASSERT_EQ(built.height, other.height);
        compare(built, other);
    }
}

// Drawn whole, without a manifest, every picture is one quad and covers
// nothing: the frames of the trimmed pictures, drawn in pieces over what is
// left of what they cover, must be those frames.
TEST(AssetFolders, TrimmedPicturesShowTheSameFramesAsTheWholeDrawings) {
    TemporaryFolder drawn;
    linkWholeDrawings(drawn, kDrawn);
    for (const char* size : {"768x1024", "600x800"})
        compareFrames(drawn, size, [](const engine::Image& trimmed, const engine::Image& whole) {
            EXPECT_TRUE(trimmed.pixels == whole.pixels);
        });
}

// The quantised pictures show frames within the bound of those the
// full-colour drawings show, at the design size and at a tablet's.
TEST(AssetFolders, QuantisedPicturesShowFramesWithinTheBoundOfTheFullColourDrawings) {
    TemporaryFolder fullColour;
    linkWholeDrawings(fullColour, kFullColour);
    for (const char* size : {"768x1024", "1536x2048"})
        compareFrames(fullColour, size, [](const engine::Image& quantised, const engine::Image& whole) {
            const ColourError change = colourError(whole, quantised);
            EXPECT_TRUE(change.withinQuantisingBound()) << change;
        });
}

// Every file the build makes, by name, from its manifest.
std::vector<std::string> builtFiles() {
    std::vector<std::string> names = {engine::AssetManifest::kFileName};
    std::ifstream manifest(kAssets + "/" + engine::AssetManifest::kFileName);
    for (std::string line; std::getline(manifest, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line.substr(0, line.find('\t')));
    return names;
}

struct OneFile {
    std::string name;
    bool missing;  // or else damaged: one bit turned over
};
void PrintTo(const OneFile& c, std::ostream* os) { *os << c.name << (c.missing ? " missing" : " damaged"); }

// Each file once, missing or damaged by turns, and the manifest both ways.
// The cache tests show that missing and damaged files take the same road
// once they are found out; this shows that every file can take it.
std::vector<OneFile> eachFileOnce() {
    std::vector<OneFile> cases = {{engine::AssetManifest::kFileName, true}};
    bool missing = false;
    for (const std::string& name : builtFiles()) {
        cases.push_back({name, missing});
        missing = !missing;
    }
    return cases;
}

const std::string& intactTrace() {
    static const std::string trace = runPedimora(kWholeGame).out;
    return trace;
}

class OneFileWrong : public ::testing::TestWithParam<OneFile> {};

TEST_P(OneFileWrong, TheWholeGameStillPlaysToTheEndAndTheFileIsLoggedAtMostOnce) {
    const OneFile& wrong = GetParam();
    TemporaryFolder folder;
    linkAssets(folder, wrong.name);
    if (!wrong.missing) {
        fs::copy_file(kAssets + "/" + wrong.name, folder.file(wrong.name));
        flipABit(folder.file(wrong.name));
    }
    const BinaryRun run = runOn(folder, kWholeGame);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // A damaged manifest is logged as such, not by its file name.
    const std::string about = wrong.name == engine::AssetManifest::kFileName ? "asset manifest" : wrong.name;
    std::vector<std::string> logs, intactLogs;
    const std::vector<std::string> played = withoutLogsAbout(run.out, about, &logs);
    EXPECT_EQ(played, withoutLogsAbout(intactTrace(), about, &intactLogs));
    EXPECT_THAT(played, ::testing::Contains(::testing::EndsWith(" scene ShowScreen")));
    // At most one more: sounds are never opened in a headless run, nor
    // pictures that no screen of this game shows.
    EXPECT_LE(logs.size(), intactLogs.size() + 1) << ::testing::PrintToString(logs);
}

INSTANTIATE_TEST_SUITE_P(BuiltFiles, OneFileWrong, ::testing::ValuesIn(eachFileOnce()), [](const auto& info) {
    std::string name = info.param.name + (info.param.missing ? "_missing" : "_damaged");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
