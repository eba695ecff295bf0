// The game binary's command line.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/run_options.h"

using namespace engine;

namespace {

bool parse(std::vector<const char*> args, RunOptions* options, std::string* error) {
    args.insert(args.begin(), "pedimora");
    return parseRunOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(RunOptions, EveryOptionIsRead) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--size", "720x1280", "--headless", "--until", "5", "--replay", "in.replay", "--record",
                       "out.replay", "--trace", "--dump-scene", "1.5", "--screenshot", "2:/tmp/a.png",
                       "--screenshot", "3.5:b.png", "--seed", "42"},
                      &options, &error))
        << error;
    EXPECT_EQ(options.size, Size(720, 1280));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.until, 5);
    EXPECT_EQ(options.replayPath, "in.replay");
    EXPECT_EQ(options.recordPath, "out.replay");
    EXPECT_TRUE(options.trace);
    EXPECT_EQ(options.sceneDumps, std::vector<double>{1.5});
    ASSERT_EQ(options.screenshots.size(), 2u);
    EXPECT_EQ(options.screenshots[1].time, 3.5);
    EXPECT_EQ(options.screenshots[1].path, "b.png");
    EXPECT_EQ(options.seed, 42u);
}

TEST(RunOptions, DefaultsOpenAWindowAt600By800) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, &options, &error));
    EXPECT_EQ(options.size, Size(600, 800));
    EXPECT_FALSE(options.headless);
    EXPECT_LT(options.until, 0);
}

TEST(RunOptions, BadOptionsAreRefusedWithAReason) {
    const std::vector<std::vector<const char*>> cases = {
        {"--fast"},
        {"--size", "600"},
        {"--size", "600x"},
        {"--size", "0x800"},
        {"--until", "-1"},
        {"--until", "soon"},
        {"--screenshot", "2"},
        {"--screenshot", "x:/tmp/a.png"},
        {"--seed", "-3"},
        {"--replay"},
        {"--headless"},  // a headless run must know when to stop
    };
    for (const auto& args : cases) {
        RunOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, &options, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
