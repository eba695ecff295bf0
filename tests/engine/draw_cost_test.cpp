// What a draw list costs a renderer (draw calls, triangles, texture
// switches, the pixels its quads cover on the screen), and what its clip
// area leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/draw_list.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"
#include "engine_fixture.h"

namespace {

using engine::BlendMode;
using engine::DrawList;
using engine::Vec2;
using engine::Vertex;

constexpr engine::Size kScreen{100, 200};

Vertex at(Vec2 position) {
    Vertex vertex;
    vertex.position = position;
    return vertex;
}

// A quad with corners bottom-left, bottom-right, top-right, top-left.
void addQuad(DrawList& list, Vec2 a, Vec2 b, Vec2 c, Vec2 d, const engine::Texture* texture = nullptr,
             BlendMode blend = BlendMode::Alpha) {
    const Vertex corners[4] = {at(a), at(b), at(c), at(d)};
    list.addQuad(texture, blend, corners);
}

void addRect(DrawList& list, float x, float y, float w, float h, const engine::Texture* texture = nullptr) {
    addQuad(list, {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, texture);
}

struct FillCase {
    const char* name;
    std::vector<std::vector<Vec2>> quads;
    double screens;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, CountsWhatLiesOnTheScreenOncePerQuad) {
    DrawList list;
    for (const auto& q : GetParam().quads) addQuad(list, q[0], q[1], q[2], q[3]);
    EXPECT_NEAR(engine::measureDrawCost(list, kScreen).screensFilled, GetParam().screens, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Quads, Fill,
    ::testing::Values(
        FillCase{"the whole screen", {{{0, 0}, {100, 0}, {100, 200}, {0, 200}}}, 1.0},
        FillCase{"a quarter inside", {{{10, 10}, {60, 10}, {60, 110}, {10, 110}}}, 0.25},
        FillCase{
            "twice the screen, over its edges", {{{-50, -100}, {150, -100}, {150, 300}, {-50, 300}}}, 1.0},
        FillCase{"half off the left edge", {{{-50, 0}, {50, 0}, {50, 200}, {-50, 200}}}, 0.5},
        FillCase{"parked far away", {{{15000, 12000}, {15100, 12000}, {15100, 12200}, {15000, 12200}}}, 0.0},
        FillCase{"the same quad twice",
                 {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
                 1.0},
        FillCase{"mirrored: corners turn the other way", {{{100, 0}, {0, 0}, {0, 200}, {100, 200}}}, 1.0},
        // A diamond centred on the bottom-left corner: only its quarter
        // inside the screen counts, a triangle of 50 by 50.
        FillCase{"a turned square over a corner", {{{0, -50}, {50, 0}, {0, 50}, {-50, 0}}}, 1250.0 / 20000},
        FillCase{"scaled to nothing", {{{50, 50}, {50, 50}, {50, 50}, {50, 50}}}, 0.0}));

using DrawCost = EngineTest;

TEST_F(DrawCost, CallsTrianglesAndSwitchesFollowTheBatches) {
    const auto a = director().textureCache().get("a.png"), b = director().textureCache().get("b.png");
    DrawList list;
    addRect(list, 0, 0, 10, 10, &*a);
    addRect(list, 0, 0, 10, 10, &*a);  // same batch
    addRect(list, 0, 0, 10, 10, &*b);
    addRect(list, 0, 0, 10, 10, nullptr);  // a plain colour: no texture bound
    addRect(list, 0, 0, 10, 10, &*b);
    addQuad(list, {0, 0}, {1, 0}, {1, 1}, {0, 1}, &*b, BlendMode::Additive);  // a new batch, the same texture

    const engine::DrawCost cost = engine::measureDrawCost(list, kScreen);
    EXPECT_EQ(cost.drawCalls, 5u);
    EXPECT_EQ(cost.triangles, 12u);
    EXPECT_EQ(cost.textureSwitches, 4u);  // a, b, none, b; the blend change keeps b
}

TEST_F(DrawCost, OfAnEmptyListIsNothing) {
    const engine::DrawCost cost = engine::measureDrawCost(DrawList(), kScreen);
    EXPECT_EQ(cost.drawCalls, 0u);
    EXPECT_EQ(cost.textureSwitches, 0u);
    EXPECT_EQ(cost.screensFilled, 0.0);
}

}  // namespace

namespace {

TEST(DrawListClip, LeavesOutQuadsThatShowNothingAndKeepsTheRestWhole) {
    DrawList list;
    list.clear(engine::Rect(0, 0, 100, 200));
    addRect(list, 200, 50, 10, 10);         // right of it
    addRect(list, 100, 50, 10, 10);         // touching its right edge: nothing of it inside
    addRect(list, -5, -5, 10, 10);          // over its corner: kept, corners and all
    addRect(list, 15000, 12000, 100, 200);  // parked
    addRect(list, 50, 50, 0, 10);           // scaled to nothing across
    Vertex clear[4] = {at({0, 0}), at({10, 0}), at({10, 10}), at({0, 10})};
    for (Vertex& corner : clear) corner.color.a = 0;
    list.addQuad(nullptr, BlendMode::Additive, clear);  // wholly transparent
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].position, Vec2(-5, -5));
    EXPECT_EQ(list.vertices()[2].position, Vec2(5, 5));

    list.setClip(engine::Rect(0, 100, 100, 100));
    addRect(list, 0, 0, 100, 50);  // below the new clip area
    addRect(list, 0, 0, 100, 200);
    ASSERT_EQ(list.batches().size(), 2u) << "a new clip area starts a new batch";
    EXPECT_EQ(list.batches()[1].clip.minY(), 100.0f);
    // The second full-height quad fills only the upper half it is clipped to.
    EXPECT_NEAR(engine::measureDrawCost(list, kScreen).screensFilled, 0.5 + 25.0 / 20000, 1e-6);
}

// A scene moving in hides what it covers: halfway, the old scene is drawn
// only in the half still in sight, so two full-screen pictures fill one
// screen, not one and a half.
using MoveIn = EngineTest;

TEST_F(MoveIn, DrawsOfTheOldSceneOnlyWhatIsStillInSight) {
    const auto fullScreenPicture = [this](engine::Scene* scene) {
        engine::Sprite* picture = scene->addChild(engine::Sprite::create("backdrop.png"));
        const engine::Size screen = director().visibleSize(), size = picture->contentSize();
        picture->setAnchorPoint({0, 0});
        picture->setScale(screen.width / size.width, screen.height / size.height);
    };
    fullScreenPicture(runScene("Old"));
    for (const auto& make : {engine::moveInFromBottom, engine::moveInFromRight}) {
        auto incoming = namedScene("New");
        fullScreenPicture(incoming.get());
        director().replaceScene(make(1.0, std::move(incoming)));
        stepFrames(31);  // the replacement starts at the end of the first frame
        ASSERT_TRUE(director().isInTransition());
        DrawList list;
        director().buildDrawList(list);
        EXPECT_NEAR(engine::measureDrawCost(list, director().visibleSize()).screensFilled, 1.0, 1e-3);
        stepFrames(60);
        ASSERT_FALSE(director().isInTransition());
    }
}

}  // namespace
