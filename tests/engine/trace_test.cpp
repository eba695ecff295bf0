// The trace's line format, and the log lines it repeats.
#include "engine/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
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

}  // namespace
