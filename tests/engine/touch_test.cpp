// Which listeners hear a touch, in which order, and what they are told.
#include "engine/touch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine_fixture.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

using Claim = std::function<bool(const engine::Touch&)>;
const Claim kAlways = [](const engine::Touch&) { return true; };
const Claim kNever = [](const engine::Touch&) { return false; };
const Claim kLeftHalf = [](const engine::Touch& t) { return t.location().x < 300; };
const Claim kRightHalf = [](const engine::Touch& t) { return t.location().x >= 300; };

class TouchTest : public EngineTest {
protected:
    TouchTest() : scene(runScene("Touches")) {}

    // A node with a listener that writes "NAME PHASE ID" for what it hears
    // and claims the touches that `claim` picks.
    engine::Node* addPad(engine::Node* parent, const std::string& name, Claim claim, bool swallow = false,
                         int z = 0) {
        return parent->addChild(pad(name, std::move(claim), swallow), z);
    }
    std::unique_ptr<engine::Node> pad(const std::string& name, Claim claim, bool swallow = false) {
        auto node = engine::Node::create();
        auto listener = engine::TouchListener::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [=](engine::Touch* t, engine::TouchEvent*) {
            hear(name, "began", *t);
            return claim(*t);
        };
        listener->onTouchMoved = [=](engine::Touch* t, engine::TouchEvent*) { hear(name, "moved", *t); };
        listener->onTouchEnded = [=](engine::Touch* t, engine::TouchEvent*) { hear(name, "ended", *t); };
        director().touchDispatcher().addListener(std::move(listener), node.get());
        return node;
    }

    // One finger goes down, moves once and lifts.
    void tap(Vec2 at = {100, 100}, int id = 0) {
        director().handleTouch(TouchPhase::Began, id, at);
        director().handleTouch(TouchPhase::Moved, id, at + Vec2(5, 5));
        director().handleTouch(TouchPhase::Ended, id, at + Vec2(5, 5));
    }

    engine::Scene* scene;
    std::vector<std::string> heard;
    std::vector<engine::Touch> touchesHeard;

private:
    void hear(const std::string& name, const char* phase, const engine::Touch& touch) {
        heard.push_back(name + " " + phase + " " + std::to_string(touch.id()));
        touchesHeard.push_back(touch);
    }
};

using Heard = std::vector<std::string>;

struct ClaimCase {
    const char* name;
    Claim topClaims;
    bool topSwallows;
    Heard heard;  // the bottom pad claims everything and never swallows
};
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class Claims : public TouchTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(Claims, DecideWhoHearsTheRestOfTheTouch) {
    addPad(scene, "bottom", kAlways);
    addPad(scene, "top", GetParam().topClaims, GetParam().topSwallows);
    tap();
    EXPECT_EQ(heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, Claims,
    ::testing::Values(ClaimCase{"claimedWithoutSwallowing",
                                kAlways,
                                false,
                                {"top began 0", "bottom began 0", "top moved 0", "bottom moved 0",
                                 "top ended 0", "bottom ended 0"}},
                      ClaimCase{"unclaimedHearsOnlyBegan",
                                kNever,
                                false,
                                {"top began 0", "bottom began 0", "bottom moved 0", "bottom ended 0"}},
                      ClaimCase{"swallowedStopsLowerListeners",
                                kAlways,
                                true,
                                {"top began 0", "top moved 0", "top ended 0"}},
                      ClaimCase{"unclaimedIsNotSwallowed",
                                kNever,
                                true,
                                {"top began 0", "bottom began 0", "bottom moved 0", "bottom ended 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, WhatIsDrawnOnTopHearsFirst) {
    engine::Node* left = addPad(scene, "left", kNever);
    addPad(left, "left.behind", kNever, false, -1);
    addPad(left, "left.front", kNever, false, 1);
    addPad(scene, "right", kNever);
    addPad(scene, "under", kNever, false, -5);
    director().handleTouch(TouchPhase::Began, 0, {100, 100});
    EXPECT_EQ(heard, (Heard{"right began 0", "left.front began 0", "left began 0", "left.behind began 0",
                            "under began 0"}));
}

TEST_F(TouchTest, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    auto loose = pad("loose", kAlways);
    auto otherScene = namedScene("Other");
    addPad(otherScene.get(), "otherScene", kAlways);
    addPad(scene, "inScene", kAlways);
    tap();
    EXPECT_EQ(heard, (Heard{"inScene began 0", "inScene moved 0", "inScene ended 0"}));
}

TEST_F(TouchTest, ListenersEndWithTheirNode) {
    auto loose = pad("loose", kAlways);
    EXPECT_EQ(director().touchDispatcher().listenerCount(), 1u);
    loose.reset();
    EXPECT_EQ(director().touchDispatcher().listenerCount(), 0u);
}

TEST_F(TouchTest, FingersAreKeptApartByTheirIds) {
    addPad(scene, "left", kLeftHalf, true);
    addPad(scene, "right", kRightHalf, true);
    director().handleTouch(TouchPhase::Began, 0, {100, 100});
    director().handleTouch(TouchPhase::Began, 1, {500, 100});
    director().handleTouch(TouchPhase::Moved, 1, {450, 150});
    director().handleTouch(TouchPhase::Moved, 0, {350, 150});  // crosses over, stays left's
    director().handleTouch(TouchPhase::Ended, 1, {450, 150});
    director().handleTouch(TouchPhase::Ended, 0, {360, 160});
    EXPECT_EQ(heard, (Heard{"right began 0", "left began 0", "right began 1", "right moved 1", "left moved 0",
                            "right ended 1", "left ended 0"}));

    const engine::Touch& lastOfFinger0 = touchesHeard.back();
    EXPECT_EQ(lastOfFinger0.startLocation(), Vec2(100, 100));
    EXPECT_EQ(lastOfFinger0.previousLocation(), Vec2(350, 150));
    EXPECT_EQ(lastOfFinger0.location(), Vec2(360, 160));
}

TEST_F(TouchTest, AFingerThatLiftedIsForgotten) {
    addPad(scene, "pad", kAlways);
    tap();
    heard.clear();
    director().handleTouch(TouchPhase::Moved, 0, {120, 120});
    director().handleTouch(TouchPhase::Ended, 0, {120, 120});
    EXPECT_TRUE(heard.empty());
}

}  // namespace
