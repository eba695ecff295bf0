// The part of a sprite's quad that lies on the stored pixels of a trimmed
// picture: where it is on the screen, and which texture coordinates it takes.
#include "engine/draw_list.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"
#include "manifest_writer.h"

namespace {

// A 40x30 picture of which the file keeps x 10..30, y 5..15 (y down): in
// the sprite's own space (y up) that is x 10..30, y 15..25.
constexpr engine::PixelRect kStored{10, 5, 20, 10};

class StoredPart : public ::testing::Test {
protected:
    StoredPart() : written_(writePicture(folder_)), director_(settings(folder_)) {
        auto scene = engine::Scene::create();
        sprite_ = scene->addChild(engine::Sprite::create("part.png"));
        sprite_->setAnchorPoint({0, 0});
        director_.runWithScene(std::move(scene));
    }

    // The sprite's quad as the scene draws it, and that quad clipped.
    bool drawAndClip(engine::Vertex (&quad)[4], engine::Vertex (&clipped)[4]) {
        engine::DrawList list;
        director_.buildDrawList(list);
        EXPECT_EQ(list.vertices().size(), 4u);
        std::copy_n(list.vertices().data(), 4, quad);
        return engine::clipToStoredPixels(*sprite_->texture(), quad, clipped);
    }

    static void expectCorner(const engine::Vertex& corner, engine::Vec2 at, float u, float v) {
        EXPECT_NEAR(corner.position.x, at.x, 1e-3);
        EXPECT_NEAR(corner.position.y, at.y, 1e-3);
        EXPECT_NEAR(corner.u, u, 1e-6);
        EXPECT_NEAR(corner.v, v, 1e-6);
    }

    engine::Sprite* sprite_ = nullptr;

private:
    static bool writePicture(const TemporaryFolder& folder) {
        engine::Image part{kStored.width, kStored.height,
                           std::vector<std::uint8_t>(kStored.width * kStored.height * 4, 255)};
        std::string error;
        engine::savePng(folder.file("part.png"), part, &error);
        writeManifest(folder.path().string(),
                      {manifestLine(folder.path().string(), "part.png", 40, 30, kStored)});
        return true;
    }
    static engine::DirectorSettings settings(const TemporaryFolder& folder) {
        engine::DirectorSettings s;
        s.assetRoot = folder.path().string();
        return s;
    }

    TemporaryFolder folder_;
    bool written_;
    engine::Director director_;
};

TEST_F(StoredPart, OfAPlainSpriteIsItsRectangleWithTheWholeOfTheStoredPixels) {
    sprite_->setPosition({100, 200});
    engine::Vertex quad[4], clipped[4];
    ASSERT_TRUE(drawAndClip(quad, clipped));
    expectCorner(clipped[0], {110, 215}, 0, 1);
    expectCorner(clipped[1], {130, 215}, 1, 1);
    expectCorner(clipped[2], {130, 225}, 1, 0);
    expectCorner(clipped[3], {110, 225}, 0, 0);
}

// Turned a quarter clockwise and doubled: the sprite's point (x, y) lands
// at (2y, -2x) from its position.
TEST_F(StoredPart, FollowsTheSpriteTurnedAndScaled) {
    sprite_->setPosition({300, 300});
    sprite_->setRotation(90);
    sprite_->setScale(2);
    engine::Vertex quad[4], clipped[4];
    ASSERT_TRUE(drawAndClip(quad, clipped));
    expectCorner(clipped[0], {330, 280}, 0, 1);
    expectCorner(clipped[1], {330, 240}, 1, 1);
    expectCorner(clipped[2], {350, 240}, 1, 0);
    expectCorner(clipped[3], {350, 280}, 0, 0);
}

// A sprite showing one part of its picture (a cell of a strip) keeps what of
// that part lies on the stored pixels; a part beside them has nothing.
TEST_F(StoredPart, OfASpriteShowingAPartOfItsPictureIsWhereTheTwoMeet) {
    sprite_->setPictureRect({0, 0, 20, 30});  // the left half
    engine::Vertex quad[4], clipped[4];
    ASSERT_TRUE(drawAndClip(quad, clipped));
    expectCorner(clipped[0], {10, 15}, 0, 1);
    expectCorner(clipped[1], {20, 15}, 0.5f, 1);
    expectCorner(clipped[2], {20, 25}, 0.5f, 0);
    expectCorner(clipped[3], {10, 25}, 0, 0);

    sprite_->setPictureRect({0, 0, 8, 30});
    EXPECT_FALSE(drawAndClip(quad, clipped));
    for (const engine::Vertex& corner : clipped) EXPECT_EQ(corner.position, clipped[0].position);
}

}  // namespace
