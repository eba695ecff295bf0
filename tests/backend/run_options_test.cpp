// The game binary's command line.
#include "engine/backend/run_options.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

bool parse(std::vector<const char*> args, RunOptions* options, std::string* error) {
    args.insert(args.begin(), "pedimora");
    return parseRunOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(RunOptions, EveryOptionIsRead) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--size", "720x1280", "--headless", "--until", "5", "--replay", "in.replay",
                       "--record", "out.replay", "--trace", "--dump-scene", "1.5", "--screenshot",
                       "2:/tmp/a.png", "--screenshot", "3.5:b.png", "--seed", "42", "--gate"},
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
    EXPECT_TRUE(options.gate);
}

TEST(RunOptions, DefaultsOpenAWindowAt600By800) {
    RunOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, &options, &error));
    EXPECT_EQ(options.size, Size(600, 800));
    EXPECT_FALSE(options.headless);
    EXPECT_LT(options.until, 0);
    EXPECT_FALSE(options.gate);
}

// Nothing after --help is read, and a headless run without --until is no error then.
TEST(RunOptions, HelpAsksOnlyForTheUsage) {
    for (std::vector<const char*> args :
         {std::vector<const char*>{"--help"}, {"-h"}, {"--headless", "-h"}, {"--help", "--fast"}}) {
        RunOptions options;
        std::string error;
        EXPECT_TRUE(parse(args, &options, &error)) << error;
        EXPECT_TRUE(options.help);
    }
}

// A size is two runs of digits and an x, nothing else; a time is digits
// with a decimal fraction if wanted, and ends within a day, so a headless
// run always ends.
TEST(RunOptions, SizesAreDigitsOnlyAndTimesEndWithinADay) {
    const struct {
        std::vector<const char*> args;
        bool accepted;
    } cases[] = {
        {{"--size", "600x800"}, true},
        {{"--size", " 600x 800"}, false},
        {{"--size", "+600x+800"}, false},
        {{"--size", "600x800 "}, false},
        {{"--size", "0600x0800"}, true},
        {{"--size", "600x8193"}, false},
        {{"--size", "99999999999x800"}, false},
        {{"--until", "86400"}, true},
        {{"--until", "86400.001"}, false},
        {{"--until", "1e308"}, false},
        {{"--until", "inf"}, false},
        {{"--until", "nan"}, false},
        {{"--until", "0.5"}, true},
        {{"--until", "104"}, true},
        {{"--until", " 5"}, false},
        {{"--until", "5 "}, false},
        {{"--until", "+5"}, false},
        {{"--until", "1e-400"}, false},
        {{"--until", "1e2"}, false},
        {{"--until", ".5"}, false},
        {{"--until", "5."}, false},
        {{"--until", "0x10"}, false},
        {{"--dump-scene", "+1"}, false},
        {{"--screenshot", " 1:a.png"}, false},
        {{"--dump-scene", "1e9"}, false},
        {{"--dump-scene-every", "0.1"}, true},
        {{"--dump-scene-every", "0"}, false},  // a dump in every frame forever: no period at all
        {{"--dump-scene-every", "1e9"}, false},
        {{"--screenshot", "1e9:a.png"}, false},
    };
    for (const auto& c : cases) {
        RunOptions options;
        std::string error;
        EXPECT_EQ(parse(c.args, &options, &error), c.accepted) << c.args[0] << " '" << c.args[1] << "'";
        if (!c.accepted) {
            EXPECT_NE(error.find(c.args[1]), std::string::npos) << error;
        }
    }
}

TEST(RunOptions, BadOptionsAreRefusedWithAReason) {
    const std::vector<std::vector<const char*>> cases = {
        {"--fast"},        {"--size", "600"},   {"--size", "600x"},       {"--size", "0x800"},
        {"--until", "-1"}, {"--until", "soon"}, {"--screenshot", "2"},    {"--screenshot", "x:/tmp/a.png"},
        {"--seed", "-3"},  {"--seed", "+3"},    {"--seed", "4294967296"}, {"--replay"},
        {"--headless"},  // a headless run must know when to stop
    };
    for (const auto& args : cases) {
        RunOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, &options, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// A dump or screenshot the run ends before would silently never happen. At
// --until itself it is still taken (the last frame is shown), and a window
// run without --until may take it whenever.
TEST(RunOptions, MomentsAfterTheEndAreRefused) {
    const struct {
        std::vector<const char*> args;
        const char* refusal;  // null: accepted
    } cases[] = {
        {{"--headless", "--until", "5", "--dump-scene", "5"}, nullptr},
        {{"--headless", "--until", "5", "--screenshot", "5:/tmp/a.png"}, nullptr},
        {{"--dump-scene", "50"}, nullptr},
        {{"--headless", "--until", "5", "--dump-scene", "5.01"},
         "--dump-scene at 5.01 s is later than --until 5 s"},
        {{"--dump-scene", "9", "--headless", "--until", "5"},
         "--dump-scene at 9 s is later than --until 5 s"},
        {{"--until", "5", "--screenshot", "1:/tmp/a.png", "--screenshot", "7:/tmp/b.png"},
         "--screenshot at 7 s is later than --until 5 s"},
    };
    for (const auto& c : cases) {
        RunOptions options;
        std::string error;
        const bool accepted = parse(c.args, &options, &error);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(accepted) << error;
            continue;
        }
        EXPECT_FALSE(accepted) << c.refusal;
        EXPECT_EQ(error.rfind(c.refusal, 0), 0u) << error;
    }
}

}  // namespace
