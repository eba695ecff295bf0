// The game binary end to end: options, replays, the trace, screenshots and
// scene dumps of a headless run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/image.h"
#include "run_binary.h"

namespace {

const std::string kReplays = std::string(PEDIMORA_SOURCE_DIR) + "/tests/replays/";

bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(PedimoraBinary, BadOptionsPrintUsageAndFail) {
    for (const char* arguments : {"--fast", "--size 12", "--headless", "--until"}) {
        const BinaryRun run = runPedimora(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.err.find("usage: pedimora"), std::string::npos) << arguments;
    }
}

TEST(PedimoraBinary, BadReplayLineFailsNamingTheLine) {
    char path[] = "/tmp/pedimora-replay-XXXXXX";
    close(mkstemp(path));
    std::ofstream(path) << "# fine\n0.5 down 10 10\n0.7 jump 10 10\n";
    const BinaryRun run = runPedimora(std::string("--headless --until 1 --replay ") + path);
    std::remove(path);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
}

TEST(PedimoraBinary, ReplayedRunTracesScenesSoundsAndTransitions) {
    const BinaryRun run = runPedimora("--headless --until 4 --trace --replay " + kReplays + "engine_demo.replay");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(hasLine(run.out, "0.000 music main.mp3 1")) << run.out;
    EXPECT_TRUE(hasLine(run.out, "0.000 music-volume 0.2")) << run.out;
    EXPECT_TRUE(hasLine(run.out, "0.000 scene EngineDemo")) << run.out;
    EXPECT_TRUE(hasLine(run.out, "1.000 effect click.mp3 1 0")) << run.out;
    EXPECT_TRUE(hasLine(run.out, "2.000 effect click.mp3 2 0")) << run.out;
    // The round button asks for the next scene 0.3 s after the tap; the fade
    // takes 1.0 s.
    EXPECT_TRUE(hasLine(run.out, "2.300 replace EngineDemo fade 1.0")) << run.out;
    EXPECT_TRUE(hasLine(run.out, "3.300 scene EngineDemo")) << run.out;
}

TEST(PedimoraBinary, ScreenshotShowsTheScene) {
    char path[] = "/tmp/pedimora-shot-XXXXXX.png";
    close(mkstemps(path, 4));
    const BinaryRun run = runPedimora(std::string("--headless --until 2.5 --size 300x400 --screenshot 2:") + path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Image shot;
    std::string error;
    ASSERT_TRUE(engine::loadPng(path, &shot, &error)) << error;
    std::remove(path);
    EXPECT_EQ(shot.width, 300);
    EXPECT_EQ(shot.height, 400);
    // Something is drawn: not every pixel is the clear colour.
    std::size_t lit = 0;
    for (std::size_t i = 0; i < shot.pixels.size(); i += 4)
        if (shot.pixels[i] + shot.pixels[i + 1] + shot.pixels[i + 2] > 0) ++lit;
    EXPECT_GT(lit, shot.pixels.size() / 8);
}

TEST(PedimoraBinary, SceneDumpListsNamedNodesInDesignUnits) {
    const BinaryRun run = runPedimora("--headless --until 1 --size 384x512 --dump-scene 0.5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"name\": \"EngineDemo\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"name\": \"roundButton\", \"class\": \"Sprite\", \"picture\": \"game_tailor.png\""),
              std::string::npos)
        << run.out;
    // The background fills the screen: 768 by 1024 design units at any size.
    EXPECT_NE(run.out.find("\"name\": \"background\", \"class\": \"Sprite\", \"picture\": \"playAreabg.png\", "
                           "\"box\": [0.0, 0.0, 768.0, 1024.0]"),
              std::string::npos)
        << run.out;
}

}  // namespace
