// What a cover hides: cut from the quads drawn before it, kept in those
// drawn after it, with every piece showing the texture where its whole
// quad showed it; quads it hides wholly are dropped, turned ones are kept.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/draw_list.h"

using namespace engine;

namespace {

constexpr Size kScreen{100, 100};

// A rectangle of the screen showing the whole texture, u along x and v down
// from its top; `flipped` mirrors it left to right, as a sprite of scale -1.
void addPicture(DrawList& list, Rect at, bool flipped = false) {
    const float left = flipped ? at.maxX() : at.minX(), right = flipped ? at.minX() : at.maxX();
    const Vertex corners[4] = {{{left, at.minY()}, 0, 1, {}},
                               {{right, at.minY()}, 1, 1, {}},
                               {{right, at.maxY()}, 1, 0, {}},
                               {{left, at.maxY()}, 0, 0, {}}};
    list.addQuad(nullptr, BlendMode::Alpha, corners);
}

void addTurned(DrawList& list) {
    const Vertex corners[4] = {
        {{50, 10}, 0, 1, {}}, {{90, 50}, 1, 1, {}}, {{50, 90}, 1, 0, {}}, {{10, 50}, 0, 0, {}}};
    list.addQuad(nullptr, BlendMode::Alpha, corners);
}

double fill(const DrawList& list) { return measureDrawCost(list, kScreen).screensFilled; }

TEST(HiddenParts, ACoverCutsWhatCameBeforeItAndNothingAfter) {
    DrawList list;
    list.clear(Rect(0, 0, kScreen.width, kScreen.height));
    addPicture(list, Rect(0, 0, 100, 100));
    list.addCover(Rect(25, 25, 50, 50));
    addPicture(list, Rect(0, 0, 100, 100));
    list.dropHidden();

    EXPECT_NEAR(fill(list), 0.75 + 1, 1e-9);
    ASSERT_EQ(list.wholes().size(), 1u);  // the first quad, now pieces
    EXPECT_EQ(list.wholes()[0].firstQuad, 0u);
    EXPECT_EQ(list.wholes()[0].quadCount, 4u);
    EXPECT_EQ(list.wholes()[0].corners[2].position, Vec2(100, 100));
    EXPECT_EQ(list.vertices().size(), 4u * 5);
}

class PieceOf : public ::testing::TestWithParam<bool> {};

// Wherever a piece is, its texture coordinates are those of the whole quad
// there: u across from the left (from the right when flipped), v down.
TEST_P(PieceOf, ShowsTheTextureWhereItsWholeShowedIt) {
    const bool flipped = GetParam();
    DrawList list;
    addPicture(list, Rect(0, 0, 100, 100), flipped);
    list.addCover(Rect(20, 30, 40, 50));
    list.dropHidden();
    ASSERT_EQ(list.vertices().size(), 16u);
    for (const Vertex& corner : list.vertices()) {
        const float across = corner.position.x / 100;
        EXPECT_FLOAT_EQ(corner.u, flipped ? 1 - across : across);
        EXPECT_FLOAT_EQ(corner.v, 1 - corner.position.y / 100);
    }
    EXPECT_NEAR(fill(list), 1 - 0.2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Quads, PieceOf, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "flipped" : "upright"; });

TEST(HiddenParts, AQuadWhollyUnderACoverIsDroppedAndATurnedOneKept) {
    DrawList list;
    addPicture(list, Rect(40, 40, 10, 10));
    addTurned(list);
    list.addCover(Rect(30, 30, 40, 40));
    list.dropHidden();
    EXPECT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].position, Vec2(50, 10));
}

// A cover added under a clip area covers only what lies inside it.
TEST(HiddenParts, ACoverReachesNoFurtherThanTheClipAreaItWasAddedUnder) {
    DrawList list;
    addPicture(list, Rect(0, 0, 100, 100));
    list.setClip(Rect(0, 0, 50, 100));
    list.addCover(Rect(0, 0, 100, 100));
    list.dropHidden();
    EXPECT_NEAR(fill(list), 0.5, 1e-9);
}

}  // namespace
