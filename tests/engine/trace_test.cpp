// The trace's line format, and the log lines it repeats.
#include "engine/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/printable_line.h"
#include "engine_fixture.h"

namespace {

using TraceTest = EngineTest;

TEST_F(TraceTest, LinesStartWithTheGameTimeInThousandths) {
    stepFrames(61);
    engine::trace("scene %s", "Home");
    engine::log("missing %s", "x.png");
    EXPECT_EQ(traceLines(), (std::vector<std::string>{"1.017 scene Home", "1.017 log missing x.png"}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"missing x.png"}));
}

TEST_F(TraceTest, NothingIsTracedWithoutASink) {
    engine::setTraceSink({});
    EXPECT_FALSE(engine::isTracing());
    engine::trace("scene %s", "Home");
    engine::log("still logged");
    EXPECT_TRUE(traceLines().empty());
    EXPECT_EQ(logLines().size(), 1u);
}

// A field from outside (a link, a file name, a store key) that holds a
// newline must not end the line and start one the game never wrote.
TEST_F(TraceTest, AFieldCannotForgeALineInTheTraceOrTheLog) {
    stepFrames(61);
    const std::string forged = "https://x/\n101.000 scene Level_3";
    engine::trace("bridge openLink \"%s\"", forged.c_str());
    engine::log("bridge: share %s", forged.c_str());
    EXPECT_EQ(traceLines(),
              (std::vector<std::string>{"1.017 bridge openLink \"https://x/\\x0a101.000 scene Level_3\"",
                                        "1.017 log bridge: share https://x/\\x0a101.000 scene Level_3"}));
    EXPECT_EQ(logLines(), (std::vector<std::string>{"bridge: share https://x/\\x0a101.000 scene Level_3"}));
}

TEST(PrintableLine, EscapesEveryControlCharacterAndBrokenUtf8AndNothingElse) {
    const struct {
        std::string text, printable;
    } cases[] = {
        {"scene Level_3 \"quoted\" back\\slash ~", "scene Level_3 \"quoted\" back\\slash ~"},
        {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\x1b[2Jcleared\x7f", "\\x1b[2Jcleared\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x88", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x88"},
        {"next line \xc2\x85 csi \xc2\x9b", "next line \\xc2\\x85 csi \\xc2\\x9b"},
        {"lone \x9b cut \xe2\x82 overlong \xc0\xaf", "lone \\x9b cut \\xe2\\x82 overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80 end \xf4", "surrogate \\xed\\xa0\\x80 end \\xf4"},
        // The line and paragraph separators end a line for JavaScript and
        // many editors; their neighbours are ordinary punctuation.
        {"line \xe2\x80\xa8 paragraph \xe2\x80\xa9", "line \\xe2\\x80\\xa8 paragraph \\xe2\\x80\\xa9"},
        {"kept \xe2\x80\xa7 \xe2\x80\xaa", "kept \xe2\x80\xa7 \xe2\x80\xaa"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::printableLine(c.text), c.printable) << c.printable;
}

}  // namespace
