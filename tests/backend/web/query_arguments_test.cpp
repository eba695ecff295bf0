// The browser's options, from the query of the page's address.
#include "engine/backend/web/query_arguments.h"

#include <gtest/gtest.h>

#include "engine/backend/run_options.h"

using namespace engine;

namespace {

using Arguments = std::vector<std::string>;

TEST(QueryArguments, NamesBecomeOptionsInTheirOrder) {
    const struct {
        const char* query;
        Arguments arguments;
    } cases[] = {
        {"", {"pedimora"}},
        {"?", {"pedimora"}},
        {"?size=768x1024&trace=1", {"pedimora", "--size", "768x1024", "--trace"}},
        {"size=768x1024", {"pedimora", "--size", "768x1024"}},
        {"?dump-scene=30&dump-scene=60", {"pedimora", "--dump-scene", "30", "--dump-scene", "60"}},
        {"?trace&gate=&headless=0", {"pedimora", "--trace", "--gate"}},
        {"?&&seed=7&", {"pedimora", "--seed", "7"}},
        {"?replay=replays%2Fwhole%20game.replay", {"pedimora", "--replay", "replays/whole game.replay"}},
        {"?screenshot=2%3Aa+b.png", {"pedimora", "--screenshot", "2:a b.png"}},
        // The parser, not the query, reports these: a missing value, an
        // unknown option.
        {"?size", {"pedimora", "--size"}},
        {"?fast=1", {"pedimora", "--fast"}},
        // A value may hold '=' and '?'.
        {"?record=a=b?c", {"pedimora", "--record", "a=b?c"}},
    };
    for (const auto& c : cases) {
        Arguments arguments;
        std::string error;
        EXPECT_TRUE(argumentsFromQuery(c.query, &arguments, &error)) << c.query << ": " << error;
        EXPECT_EQ(arguments, c.arguments) << c.query;
    }
}

TEST(QueryArguments, BrokenQueriesAreRefusedWithAReason) {
    const struct {
        const char* query;
        const char* reason;
    } cases[] = {
        {"?size=768x1024%", "bad %-escape in \"size=768x1024%\""},
        {"?size=%4", "bad %-escape in \"size=%4\""},
        {"?si%zze=1", "bad %-escape in \"si%zze=1\""},
        {"?=5", "no option name in \"=5\""},
        {"?trace=yes", "bad value \"yes\" for trace: it takes no value (1 turns it on, 0 off)"},
        // Control characters, once decoded: a NUL would cut the value short
        // where a C string reads it.
        {"?lang=ja%00", "a control character in \"lang=ja%00\""},
        {"?replay=a%0Ab", "a control character in \"replay=a%0Ab\""},
        {"?lang=ja%7F", "a control character in \"lang=ja%7F\""},
        {"?tr%09ace=1", "a control character in \"tr%09ace=1\""},
    };
    for (const auto& c : cases) {
        Arguments arguments{"untouched"};
        std::string error;
        EXPECT_FALSE(argumentsFromQuery(c.query, &arguments, &error)) << c.query;
        EXPECT_EQ(error, c.reason) << c.query;
        EXPECT_EQ(arguments, Arguments{"untouched"}) << c.query;
    }
}

// The page hands these to the same parser as the command line.
TEST(QueryArguments, TheCommandLineParserReadsThem) {
    Arguments arguments;
    std::string error;
    ASSERT_TRUE(argumentsFromQuery("?size=768x1024&trace=1&seed=42&dump-scene=1.5", &arguments, &error));
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    RunOptions options;
    ASSERT_TRUE(parseRunOptions(static_cast<int>(argv.size()), argv.data(), &options, &error)) << error;
    EXPECT_EQ(options.size, Size(768, 1024));
    EXPECT_TRUE(options.trace);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.sceneDumps, std::vector<double>{1.5});
}

// Of an option given twice the last counts, as packs.js reads the address.
TEST(QueryArguments, TheLastOfARepeatedOptionCounts) {
    Arguments arguments;
    std::string error;
    ASSERT_TRUE(argumentsFromQuery("?lang=ja&size=600x800&lang=fr", &arguments, &error));
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    RunOptions options;
    ASSERT_TRUE(parseRunOptions(static_cast<int>(argv.size()), argv.data(), &options, &error)) << error;
    EXPECT_EQ(options.language, "fr");
}

}  // namespace
