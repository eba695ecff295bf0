// One-shot member calls: when they fire, how often, and when they are lost.
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine_fixture.h"

namespace {

// Which node's method fired, on which frame, with which delay.
struct Call {
    std::string what;
    int frame;
    float delay;
    bool operator==(const Call& o) const { return what == o.what && frame == o.frame && delay == o.delay; }
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.what << "@" << c.frame << "(" << c.delay << ")";
}

class Bell : public engine::Node {
public:
    Bell(std::string name, std::vector<Call>& calls) : calls_(calls) { setName(std::move(name)); }

    void ring(float delay) { record("ring", delay); }
    void chime(float delay) { record("chime", delay); }
    // Rings and asks to ring again a tenth of a second later.
    void ringAgain(float delay) {
        record("ringAgain", delay);
        scheduleOnce(&Bell::ringAgain, 0.1f);
    }

private:
    void record(const char* method, float delay) {
        const int frame = static_cast<int>(engine::Director::current()->time() * 60 + 0.5);
        calls_.push_back({name() + "." + method, frame, delay});
    }
    std::vector<Call>& calls_;
};

class SchedulerTest : public EngineTest {
protected:
    SchedulerTest() : scene(runScene("Bells")), bell(addBell("bell")) {}

    Bell* addBell(const std::string& name) { return scene->addChild(looseBell(name)); }
    std::unique_ptr<Bell> looseBell(const std::string& name) { return std::make_unique<Bell>(name, calls); }

    std::vector<Call> calls;
    engine::Scene* scene;
    Bell* bell;
};

struct DueCase {
    const char* name;
    float delay;
    int frame;  // the frame at 1/60 s on which the call is due
};
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class DueFrame : public SchedulerTest, public ::testing::WithParamInterface<DueCase> {};

// Delays are sums of frames that do not add up exactly (eighteen frames
// make 0.29999999 s): a call must fire on its frame all the same, not later.
TEST_P(DueFrame, FiresOnceOnItsFrameWithItsDelay) {
    const DueCase& c = GetParam();
    bell->scheduleOnce(&Bell::ring, c.delay);
    stepFrames(c.frame - 1);
    EXPECT_TRUE(calls.empty());
    stepFrames(1);
    stepFrames(60);
    EXPECT_EQ(calls, (std::vector<Call>{{"bell.ring", c.frame, c.delay}}));
    EXPECT_FALSE(bell->isScheduled(&Bell::ring));
}

INSTANTIATE_TEST_SUITE_P(Delays, DueFrame,
                         ::testing::Values(DueCase{"now", 0, 1}, DueCase{"oneFrame", 1.0f / 60, 1},
                                           DueCase{"tenth", 0.1f, 6}, DueCase{"threeTenths", 0.3f, 18},
                                           DueCase{"sevenTenths", 0.7f, 42}, DueCase{"twoSeconds", 2, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ARequestWhileOneIsPendingChangesNothing) {
    bell->scheduleOnce(&Bell::ring, 0.3f);
    stepFrames(10);
    bell->scheduleOnce(&Bell::ring, 0.3f);
    bell->scheduleOnce(&Bell::ring, 0.05f);
    EXPECT_EQ(director().scheduler().pendingCount(), 1u);
    stepFrames(60);
    EXPECT_EQ(calls, (std::vector<Call>{{"bell.ring", 18, 0.3f}}));
}

TEST_F(SchedulerTest, ACallMayAskForItselfAgainAndThatCountsFromTheNextFrame) {
    bell->scheduleOnce(&Bell::ringAgain, 0.1f);
    stepFrames(18);
    EXPECT_EQ(calls,
              (std::vector<Call>{
                  {"bell.ringAgain", 6, 0.1f}, {"bell.ringAgain", 12, 0.1f}, {"bell.ringAgain", 18, 0.1f}}));
}

TEST_F(SchedulerTest, MethodsOfOneNodeAndNodesOfOneMethodAreIndependent) {
    Bell* other = addBell("other");
    bell->scheduleOnce(&Bell::ring, 0.2f);
    bell->scheduleOnce(&Bell::chime, 0.1f);
    other->scheduleOnce(&Bell::ring, 0.1f);
    other->scheduleOnce(&Bell::chime, 0.3f);
    EXPECT_EQ(director().scheduler().pendingCount(), 4u);
    stepFrames(30);
    EXPECT_EQ(calls, (std::vector<Call>{{"bell.chime", 6, 0.1f},
                                        {"other.ring", 6, 0.1f},
                                        {"bell.ring", 12, 0.2f},
                                        {"other.chime", 18, 0.3f}}));
}

TEST_F(SchedulerTest, CallsDueOnOneFrameFireInTheOrderTheyWereAskedFor) {
    Bell* other = addBell("other");
    other->scheduleOnce(&Bell::ring, 0.2f);
    bell->scheduleOnce(&Bell::ring, 0.1f);
    stepFrames(6);
    bell->scheduleOnce(&Bell::chime, 0.1f);
    stepFrames(6);
    EXPECT_EQ(calls, (std::vector<Call>{
                         {"bell.ring", 6, 0.1f}, {"other.ring", 12, 0.2f}, {"bell.chime", 12, 0.1f}}));
}

TEST_F(SchedulerTest, APendingCallWaitsWhileItsNodeIsNotInTheRunningScene) {
    auto loose = looseBell("loose");
    loose->scheduleOnce(&Bell::ring, 0.1f);
    stepFrames(30);
    EXPECT_TRUE(calls.empty());
    scene->addChild(std::move(loose));
    stepFrames(6);
    EXPECT_EQ(calls, (std::vector<Call>{{"loose.ring", 36, 0.1f}}));
}

TEST_F(SchedulerTest, PendingCallsAreDroppedWhenTheNodeLeavesTheScene) {
    auto* child = bell->addChild(looseBell("child"));
    bell->scheduleOnce(&Bell::ring, 0.3f);
    child->scheduleOnce(&Bell::chime, 0.3f);
    stepFrames(10);
    bell->onExit();
    EXPECT_FALSE(bell->isScheduled(&Bell::ring));
    EXPECT_FALSE(child->isScheduled(&Bell::chime)) << "leaving takes the subtree along";
    bell->onEnter();
    stepFrames(60);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SchedulerTest, PendingCallsEndWithTheirNode) {
    auto loose = looseBell("loose");
    loose->scheduleOnce(&Bell::ring, 0.1f);
    loose.reset();
    EXPECT_EQ(director().scheduler().pendingCount(), 0u);
    scene->addChild(looseBell("successor"))->scheduleOnce(&Bell::ring, 0.1f);
    stepFrames(6);
    EXPECT_EQ(calls, (std::vector<Call>{{"successor.ring", 6, 0.1f}}));
}

}  // namespace
