// Where nodes are: boxes in the parent's space and points between spaces.
// Angles turn clockwise on screen with y up, so 90 degrees sends +x to -y.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr float kTolerance = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

struct BoxCase {
    const char* name;
    Vec2 anchor;
    Vec2 scale;
    float rotation;
    Rect box;  // of a 100x50 node at (200, 100)
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, IsTheTransformedContentInTheParentsSpace) {
    const BoxCase& c = GetParam();
    auto node = engine::Node::create();
    node->setContentSize({100, 50});
    node->setPosition({200, 100});
    node->setAnchorPoint(c.anchor);
    node->setScale(c.scale.x, c.scale.y);
    node->setRotation(c.rotation);
    const Rect box = node->boundingBox();
    expectNear(box.origin, c.box.origin);
    EXPECT_NEAR(box.size.width, c.box.size.width, kTolerance);
    EXPECT_NEAR(box.size.height, c.box.size.height, kTolerance);
}

const float kHalfDiagonalAt45 = 75 * 0.70710678f;  // (100 + 50) / 2 * cos 45

INSTANTIATE_TEST_SUITE_P(
    Transforms, BoundingBox,
    ::testing::Values(BoxCase{"centred", {0.5f, 0.5f}, {1, 1}, 0, {150, 75, 100, 50}},
                      BoxCase{"anchoredBottomLeft", {0, 0}, {1, 1}, 0, {200, 100, 100, 50}},
                      BoxCase{"anchoredTopRight", {1, 1}, {1, 1}, 0, {100, 50, 100, 50}},
                      BoxCase{"scaledAroundAnchor", {0.5f, 0.5f}, {2, 3}, 0, {100, 25, 200, 150}},
                      BoxCase{"mirrored", {0, 0}, {-1, 1}, 0, {100, 100, 100, 50}},
                      BoxCase{"quarterTurnCentred", {0.5f, 0.5f}, {1, 1}, 90, {175, 50, 50, 100}},
                      BoxCase{"quarterTurnAroundCorner", {0, 0}, {1, 1}, 90, {200, 0, 50, 100}},
                      BoxCase{"quarterTurnBackAroundCorner", {0, 0}, {1, 1}, -90, {150, 100, 50, 100}},
                      BoxCase{"scaledThenTurned", {0, 0}, {2, 1}, -90, {150, 100, 50, 200}},
                      BoxCase{"eighthTurn",
                              {0.5f, 0.5f},
                              {1, 1},
                              45,
                              {200 - kHalfDiagonalAt45, 100 - kHalfDiagonalAt45, 2 * kHalfDiagonalAt45,
                               2 * kHalfDiagonalAt45}}),
    [](const auto& info) { return std::string(info.param.name); });

// root (moved by (10, 20)) > parent (200x100, centred at (300, 400), scaled
// 2, turned 90) > child (10x10 at (150, 50), anchored bottom-left, scaled
// 0.5).
class NestedSpaces : public ::testing::Test {
protected:
    NestedSpaces() : root(engine::Node::create()) {
        root->setPosition({10, 20});
        parent = root->addChild(engine::Node::create());
        parent->setContentSize({200, 100});
        parent->setPosition({300, 400});
        parent->setScale(2);
        parent->setRotation(90);
        child = parent->addChild(engine::Node::create());
        child->setContentSize({10, 10});
        child->setAnchorPoint({0, 0});
        child->setPosition({150, 50});
        child->setScale(0.5f);
    }

    std::unique_ptr<engine::Node> root;
    engine::Node* parent;
    engine::Node* child;
};

struct PointCase {
    const char* name;
    Vec2 inParent;
    Vec2 inWorld;
};
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class ParentPoints : public NestedSpaces, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ParentPoints, MapToKnownWorldPointsAndBack) {
    const PointCase& c = GetParam();
    expectNear(parent->convertToWorldSpace(c.inParent), c.inWorld);
    expectNear(parent->convertToNodeSpace(c.inWorld), c.inParent);
}

INSTANTIATE_TEST_SUITE_P(Corners, ParentPoints,
                         ::testing::Values(PointCase{"anchor", {100, 50}, {310, 420}},
                                           PointCase{"bottomLeft", {0, 0}, {210, 620}},
                                           PointCase{"bottomRight", {200, 0}, {210, 220}},
                                           PointCase{"topRight", {200, 100}, {410, 220}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NestedSpaces, AChildPointPassesThroughEveryAncestor) {
    // child (10, 0) -> parent (155, 50) -> 55 right of the anchor, doubled,
    // turned to 110 below it.
    expectNear(child->convertToWorldSpace({10, 0}), {310, 310});
    expectNear(child->convertToWorldSpace({0, 0}), parent->convertToWorldSpace(child->position()));
}

TEST_F(NestedSpaces, ChildPointsSurviveTheRoundTrip) {
    for (Vec2 p : {Vec2(0, 0), Vec2(10, 10), Vec2(-3.5f, 7), Vec2(1000, -250)})
        expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
}

TEST_F(NestedSpaces, AChildsBoxIgnoresHowItsParentIsTransformed) {
    const Rect box = child->boundingBox();
    expectNear(box.origin, {150, 50});
    EXPECT_NEAR(box.size.width, 5, kTolerance);
    EXPECT_NEAR(box.size.height, 5, kTolerance);
}

TEST_F(NestedSpaces, ACollapsedParentMapsPointsToItsOriginInsteadOfDividingByZero) {
    parent->setScale(0);
    EXPECT_EQ(child->convertToNodeSpace({123, 456}), Vec2(0, 0));
}

}  // namespace

namespace {

// A button made at scale 0 grows in: until it does, not even the point it
// stands on hits it.
TEST(BoxHits, AnEmptyBoxContainsNoPointButEdgesCount) {
    EXPECT_FALSE(Rect(70, 72, 0, 0).containsPoint({70, 72}));
    EXPECT_FALSE(Rect(70, 72, 0, 10).containsPoint({70, 75}));
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint({10, 10}));
    EXPECT_TRUE(Rect(0, 0, 10, 10).containsPoint({0, 5}));
}

}  // namespace
