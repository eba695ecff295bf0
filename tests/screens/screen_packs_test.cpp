// The browser's packs (assets/packs.txt) against the game: every whole game
// plays the same when its files arrive pack by pack, each screen's pack
// coming only a while after the game has asked for it. A file that a
// screen opens before its pack has come would be logged missing, and a
// wait that moved anything in the game's time would move the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "tests/engine/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Pack {
    std::string name;
    std::string screen;  // "-" for a pack no scene waits for
    std::vector<std::string> files;
};

// The table as the site's build reads it: "[PACK SCREEN]" starts a pack,
// then a file name a line; '#' lines and blank lines are comments.
std::vector<Pack> readPacks() {
    std::vector<Pack> packs;
    std::ifstream in(PEDIMORA_SOURCE_DIR "/assets/packs.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string heading = line.substr(1, line.size() - 2);
            const std::size_t space = heading.find(' ');
            packs.push_back({heading.substr(0, space), heading.substr(space + 1), {}});
        } else if (!packs.empty()) {
            packs.back().files.push_back(line);
        }
    }
    return packs;
}

// An asset folder that the packs come into in their order: the first at
// once, as the page starts the game only then, and a screen's pack with
// all before it once the game has asked for it `patience` times, as a
// slow network would bring it while the game waits.
class ArrivingPacks {
public:
    ArrivingPacks(std::vector<Pack> packs, int patience) : packs_(std::move(packs)), patience_(patience) {
        arriveUpTo(0);
    }

    bool sceneReady(const std::string& scene) {
        for (std::size_t i = 0; i < packs_.size(); ++i) {
            if (packs_[i].screen != scene) continue;
            if (i >= arrived_ && ++asked_[scene] <= patience_) return false;
            arriveUpTo(i);
            return true;
        }
        ADD_FAILURE() << "the game asked for " << scene << ", which has no pack";
        return true;
    }
    std::string root() const { return folder_.path().string(); }
    int waits() const { return static_cast<int>(asked_.size()); }

private:
    void arriveUpTo(std::size_t last) {
        for (; arrived_ <= last; ++arrived_)
            for (const std::string& file : packs_[arrived_].files)
                fs::create_symlink(fs::path(PEDIMORA_ASSET_DIR) / file, folder_.path() / file);
    }

    std::vector<Pack> packs_;
    int patience_;
    TemporaryFolder folder_;
    std::size_t arrived_ = 0;
    std::map<std::string, int> asked_;
};

std::vector<std::string> playWholeGame(const std::string& replay, HarnessFiles files) {
    files.replayPath = PEDIMORA_SOURCE_DIR "/tests/replays/" + replay;
    ScreenHarness game({768, 1024}, std::move(files));
    game.launch();
    // Up to a time of the game's, which stands still while it waits.
    while (game.director().time() < 107) game.stepFrames(1);
    std::vector<std::string> trace;
    for (const std::string& line : game.traceLines())
        if (line.find(" wait-files ") == std::string::npos) trace.push_back(line);
    return trace;
}

class WholeGame : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeGame, PlaysTheSameWithItsFilesArrivingPackByPackWhileItWaits) {
    const std::vector<std::string> withEveryFile = playWholeGame(GetParam(), {});
    ArrivingPacks packs(readPacks(), 20);
    HarnessFiles arriving;
    arriving.assetRoot = packs.root();
    arriving.sceneReady = [&packs](const std::string& scene) { return packs.sceneReady(scene); };
    const std::vector<std::string> withArrivingFiles = playWholeGame(GetParam(), std::move(arriving));
    // Line by line, so that a difference is named where it starts.
    for (std::size_t i = 0; i < withEveryFile.size() && i < withArrivingFiles.size(); ++i)
        ASSERT_EQ(withArrivingFiles[i], withEveryFile[i]) << "event " << i;
    EXPECT_EQ(withArrivingFiles.size(), withEveryFile.size());
    EXPECT_GE(packs.waits(), 4) << "the game waited at each new screen";
}

INSTANTIATE_TEST_SUITE_P(Replays, WholeGame,
                         ::testing::Values("whole_game_leg1.replay", "whole_game_leg2.replay",
                                           "whole_game_leg3.replay", "whole_game_leg3_home.replay",
                                           "whole_game_leg4.replay"));

}  // namespace
