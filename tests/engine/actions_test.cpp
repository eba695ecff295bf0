// Actions on a node of the running scene, read frame by frame at 1/60 s.
#include "engine/actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace {

using engine::Vec2;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

class ActionsTest : public EngineTest {
protected:
    ActionsTest() : node(runScene("Actions")->addChild(engine::Node::create())) {}

    // Steps frame by frame and reads the node after each frame.
    template <class Read>
    auto readEachFrame(int frames, Read read) {
        std::vector<decltype(read())> values;
        for (int i = 0; i < frames; ++i) {
            stepFrames(1);
            values.push_back(read());
        }
        return values;
    }

    engine::Node* node;
};

// --- easing through an action ----------------------------------------------

struct EasedMoveCase {
    const char* name;
    engine::IntervalActionPtr (*ease)(engine::IntervalActionPtr);
    bool pullsBackFirst;
};
void PrintTo(const EasedMoveCase& c, std::ostream* os) { *os << c.name; }

class EasedMove : public ActionsTest, public ::testing::WithParamInterface<EasedMoveCase> {};

TEST_P(EasedMove, OvershootsTheEndAndSettlesExactlyOnIt) {
    node->runAction(GetParam().ease(engine::moveTo(1.0, {100, 0})));
    const std::vector<float> x = readEachFrame(60, [&] { return node->position().x; });

    const auto lowest = std::min_element(x.begin(), x.end());
    const auto highest = std::max_element(x.begin(), x.end());
    if (GetParam().pullsBackFirst) {
        EXPECT_LT(*lowest, -5.0f);
        EXPECT_LT(lowest, highest) << "pulls back before it overshoots";
    } else {
        EXPECT_GE(*lowest, 0.0f);
    }
    EXPECT_GT(*highest, 105.0f);
    EXPECT_EQ(x.back(), 100.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Easings, EasedMove,
                         ::testing::Values(EasedMoveCase{"backOut", engine::easeBackOut, false},
                                           EasedMoveCase{"backInOut", engine::easeBackInOut, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- sequence, repeat, spawn -----------------------------------------------

struct FramingCase {
    const char* name;
    std::vector<double> frames;   // frame lengths, seconds
    std::vector<Vec2> positions;  // the node's position after each frame
};
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

class SequenceFraming : public ActionsTest, public ::testing::WithParamInterface<FramingCase> {};

// The first move ends inside a frame; what is left of that frame belongs to
// the second move, so the second one is as far along as the clock says.
TEST_P(SequenceFraming, CarriesLeftoverTimeIntoTheNextAction) {
    node->runAction(engine::sequence(engine::moveTo(0.25, {100, 0}), engine::moveTo(0.25, {100, 100})));
    const FramingCase& c = GetParam();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        director().tick(c.frames[i]);
        expectNear(node->position(), c.positions[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SequenceFraming,
    ::testing::Values(FramingCase{"tenths", {0.1, 0.2, 0.3}, {{40, 0}, {100, 20}, {100, 100}}},
                      FramingCase{"fifths", {0.2, 0.2, 0.2}, {{80, 0}, {100, 60}, {100, 100}}},
                      FramingCase{"oneLongFrame", {0.6}, {{100, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, SequenceEndsOnTheFrameItsTimeIsUp) {
    node->runAction(engine::sequence(engine::moveTo(0.25, {100, 0}), engine::moveTo(0.25, {100, 100})));
    stepFrames(16);
    EXPECT_NEAR(node->position().y, 100 * (1.0 / 60) / 0.25, 1e-3) << "one frame into the second move";
    stepFrames(13);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(node->position(), Vec2(100, 100));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// 0.11 s is not a whole number of frames: a repeat that dropped the rest of
// the frame in which a round ends would lose most of a frame every round.
TEST_F(ActionsTest, RepeatForeverKeepsItsPhaseOverManyRounds) {
    int rounds = 0;
    node->runAction(
        engine::repeatForever(engine::sequence(engine::delay(0.11), engine::callback([&] { ++rounds; }))));
    node->runAction(engine::repeatForever(engine::moveBy(0.11, {1, 0})));

    stepFrames(600);
    EXPECT_NEAR(node->position().x, 10.0 / 0.11, 1e-3);
    stepFrames(59);
    EXPECT_EQ(rounds, 99);
    stepFrames(1);
    EXPECT_EQ(rounds, 100) << "100 rounds of 0.11 s end on frame 660";
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
}

TEST_F(ActionsTest, RepeatEndsAfterItsRounds) {
    node->runAction(engine::repeat(engine::moveBy(0.1, {10, 0}), 3));
    stepFrames(17);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_FLOAT_EQ(node->position().x, 30);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    stepFrames(30);
    EXPECT_FLOAT_EQ(node->position().x, 30);
}

// A repeat of instant actions lasts 0 s, so like any 0 s action it takes
// its whole effect on its first step; only an endless one is spread out.
TEST_F(ActionsTest, RepeatOfAnInstantActionRunsAllRoundsInOneStep) {
    int calls = 0, endlessCalls = 0;
    node->runAction(engine::repeat(engine::callback([&] { ++calls; }), 3));
    node->runAction(engine::repeatForever(engine::callback([&] { ++endlessCalls; })));
    stepFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(endlessCalls, 1) << "one round a frame";
    stepFrames(4);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(endlessCalls, 5);
}

TEST_F(ActionsTest, SpawnEndsWithItsLongestAction) {
    bool followerRan = false;
    node->runAction(engine::sequence(engine::spawn(engine::moveTo(0.25, {100, 0}), engine::rotateBy(0.5, 90)),
                                     engine::callback([&] { followerRan = true; })));
    stepFrames(15);
    EXPECT_EQ(node->position(), Vec2(100, 0));
    EXPECT_FLOAT_EQ(node->rotation(), 45);
    stepFrames(14);
    EXPECT_FALSE(followerRan);
    stepFrames(1);
    EXPECT_FLOAT_EQ(node->rotation(), 90);
    EXPECT_TRUE(followerRan) << "the next action starts on the frame the longest one ends";
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// --- single actions --------------------------------------------------------

class Blink : public ActionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Blink, TogglesAndEndsInTheOriginalVisibility) {
    const bool startsVisible = GetParam();
    node->setVisible(startsVisible);
    node->runAction(engine::blink(1.0, 3));
    const std::vector<bool> visible = readEachFrame(60, [&] { return node->isVisible(); });

    int changes = 0;
    bool before = startsVisible;
    for (bool now : visible) {
        changes += now != before;
        before = now;
    }
    EXPECT_EQ(changes, 6) << "three times off and on";
    EXPECT_EQ(visible.back(), startsVisible);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(StartingVisibility, Blink, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "visible" : "hidden"; });

// How far apart two directions are, whole turns aside.
float angleBetween(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

struct RotateCase {
    const char* name;
    float from;
    engine::IntervalActionPtr (*action)(double, float);
    float degrees;
    float halfway;  // the direction after half the time
    float end;      // rotation() at the end, exactly
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

class Rotate : public ActionsTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(Rotate, TurnsAsItsKindSays) {
    const RotateCase& c = GetParam();
    node->setRotation(c.from);
    node->runAction(c.action(0.5, c.degrees));
    stepFrames(15);
    EXPECT_NEAR(angleBetween(node->rotation(), c.halfway), 0, 1e-3) << "turned " << node->rotation();
    stepFrames(15);
    EXPECT_NEAR(node->rotation(), c.end, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, Rotate,
    ::testing::Values(RotateCase{"byAddsToTheAngle", 30, engine::rotateBy, 90, 75, 120},
                      RotateCase{"byTurnsMoreThanOnceRound", 0, engine::rotateBy, -450, 135, -450},
                      RotateCase{"toSetsTheAngle", 30, engine::rotateTo, 90, 60, 90},
                      RotateCase{"toTurnsClockwiseThroughNorth", 350, engine::rotateTo, 10, 0, 10},
                      RotateCase{"toTurnsBackThroughNorth", 10, engine::rotateTo, 350, 0, 350},
                      RotateCase{"toIgnoresWholeTurnsMade", 720, engine::rotateTo, 0, 0, 0},
                      RotateCase{"toFromNegativeAngle", -100, engine::rotateTo, 100, 180, 100}),
    [](const auto& info) { return std::string(info.param.name); });

struct PropertyCase {
    const char* name;
    std::function<void(engine::Node&)> prepare;
    std::function<engine::IntervalActionPtr()> action;  // lasts 0.5 s
    std::function<Vec2(const engine::Node&)> read;      // the property as a pair
    Vec2 halfway, end;
};
void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

class PropertyAction : public ActionsTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyAction, IsHalfwayAtHalfTimeAndExactAtTheEnd) {
    const PropertyCase& c = GetParam();
    c.prepare(*node);
    node->runAction(c.action());
    stepFrames(15);
    const Vec2 halfway = c.read(*node);
    EXPECT_NEAR(halfway.x, c.halfway.x, 1);  // opacities are whole numbers
    EXPECT_NEAR(halfway.y, c.halfway.y, 1e-3);
    stepFrames(15);
    EXPECT_EQ(c.read(*node), c.end);
}

Vec2 scaleOf(const engine::Node& n) { return {n.scaleX(), n.scaleY()}; }
Vec2 opacityOf(const engine::Node& n) { return {float(n.opacity()), 0}; }
void leaveAsMade(engine::Node&) {}

const PropertyCase kPropertyCases[] = {
    {"scaleTo", leaveAsMade, [] { return engine::scaleTo(0.5, 2); }, scaleOf, {1.5f, 1.5f}, {2, 2}},
    {"scaleToEachAxis",
     [](engine::Node& n) { n.setScale(2); },
     [] { return engine::scaleTo(0.5, 1, 3); },
     scaleOf,
     {1.5f, 2.5f},
     {1, 3}},
    {"fadeOut", leaveAsMade, [] { return engine::fadeOut(0.5); }, opacityOf, {127, 0}, {0, 0}},
    {"fadeToFromPartial",
     [](engine::Node& n) { n.setOpacity(100); },
     [] { return engine::fadeTo(0.5, 200); },
     opacityOf,
     {150, 0},
     {200, 0}},
    // An eased fade overshoots: the opacity must stop at 255, not wrap round.
    {"fadeInUnderOvershoot",
     [](engine::Node& n) { n.setOpacity(0); },
     [] { return engine::easeBackOut(engine::fadeTo(0.5, 255)); },
     opacityOf,
     {255, 0},
     {255, 0}},
};

INSTANTIATE_TEST_SUITE_P(Properties, PropertyAction, ::testing::ValuesIn(kPropertyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, ZeroSecondMoveJumpsOnTheFirstStepAndHandsOnTheWholeFrame) {
    node->runAction(engine::sequence(engine::moveTo(0, {50, 60}), engine::moveBy(0.5, {30, 0})));
    EXPECT_EQ(node->position(), Vec2(0, 0)) << "nothing happens before the first step";
    stepFrames(1);
    EXPECT_NEAR(node->position().x, 50 + 30 * (1.0 / 60) / 0.5, 1e-3);
    EXPECT_EQ(node->position().y, 60);
}

struct OverlapCase {
    const char* name;
    Vec2 first, later;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlappingMoves : public ActionsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingMoves, TheActionStartedLaterPrevails) {
    node->runAction(engine::moveTo(0.5, GetParam().first));
    node->runAction(engine::moveTo(0.5, GetParam().later));
    stepFrames(15);
    expectNear(node->position(), GetParam().later * 0.5f);
    stepFrames(15);
    EXPECT_EQ(node->position(), GetParam().later);
}

INSTANTIATE_TEST_SUITE_P(Orders, OverlappingMoves,
                         ::testing::Values(OverlapCase{"rightThenUp", {100, 0}, {0, 100}},
                                           OverlapCase{"upThenRight", {0, 100}, {100, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, ActionWaitsWhileItsNodeIsNotInTheRunningScene) {
    auto loose = engine::Node::create();
    loose->runAction(engine::moveTo(0.5, {100, 0}));
    stepFrames(60);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    engine::Node* joined = node->addChild(std::move(loose));
    stepFrames(15);
    expectNear(joined->position(), {50, 0});
}

TEST_F(ActionsTest, ActionsEndWithTheirNode) {
    auto loose = engine::Node::create();
    loose->runAction(engine::moveTo(0.5, {100, 0}));
    node->runAction(engine::moveTo(0.5, {100, 0}));
    loose.reset();
    EXPECT_EQ(director().actionManager().count(), 1u);
}

TEST_F(ActionsTest, StopAllActionsFreezesTheNode) {
    node->runAction(engine::moveTo(0.5, {100, 0}));
    node->runAction(engine::rotateBy(0.5, 90));
    stepFrames(15);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    const Vec2 stoppedAt = node->position();
    stepFrames(30);
    EXPECT_EQ(node->position(), stoppedAt);
    EXPECT_NEAR(node->rotation(), 45, 1e-3);
}

TEST_F(ActionsTest, AnimateFramesShowsEachPictureInTurnAndKeepsTheLast) {
    auto* sprite = node->addChild(engine::Sprite::create("still.png"));
    sprite->runAction(engine::animateFrames({"walk1.png", "walk2.png", "walk3.png"}, 0.1));
    const std::vector<std::string> shown = readEachFrame(30, [&] { return sprite->picture(); });

    // Frame k ends at k/60 s: picture n shows from n * 0.1 s on.
    std::vector<std::string> expected;
    for (int k = 1; k <= 30; ++k)
        expected.push_back("walk" + std::to_string(std::min(k / 6, 2) + 1) + ".png");
    EXPECT_EQ(shown, expected);
}

}  // namespace
