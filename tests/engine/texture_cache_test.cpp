// Pictures by file name: real ones at their pixel size, bad ones replaced
// by a placeholder and logged once.
#include "engine/texture_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "engine/draw_list.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"

namespace {

using ::testing::HasSubstr;

class TextureCacheTest : public EngineTest {
protected:
    // Writes a width x height PNG under the asset root.
    void writePicture(const std::string& file, int width, int height) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<std::size_t>(width * height * 4), 200);
        std::string error;
        ASSERT_TRUE(engine::savePng(assets().file(file), image, &error)) << error;
    }
    engine::TextureCache& cache() { return director().textureCache(); }
};

TEST_F(TextureCacheTest, ARealPictureHasItsPixelSizeAndIsLoadedOnce) {
    writePicture("ball.png", 3, 5);
    engine::Texture* texture = cache().get("ball.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), engine::Size(3, 5));
    EXPECT_EQ(texture->file(), "ball.png");
    EXPECT_EQ(cache().get("ball.png"), texture);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(TextureCacheTest, ASpriteTakesItsPicturesSize) {
    writePicture("wide.png", 40, 10);
    writePicture("tall.png", 10, 40);
    auto sprite = engine::Sprite::create("wide.png");
    EXPECT_EQ(sprite->contentSize(), engine::Size(40, 10));
    sprite->setPicture("tall.png");
    EXPECT_EQ(sprite->contentSize(), engine::Size(10, 40));
}

// One cell of a strip: the sprite is the cell's size and draws only its
// part of the picture, the top of the cell at the top of the quad.
TEST_F(TextureCacheTest, ASpriteCanShowAPartOfItsPicture) {
    writePicture("strip.png", 40, 10);
    engine::Scene* scene = runScene("Strip");
    engine::Sprite* cell = scene->addChild(engine::Sprite::create("strip.png"));
    cell->setPictureRect({30, 2, 10, 8});
    EXPECT_EQ(cell->contentSize(), engine::Size(10, 8));

    engine::DrawList list;
    director().buildDrawList(list);
    ASSERT_EQ(list.vertices().size(), 4u);
    const engine::Vertex& bottomLeft = list.vertices()[0];
    const engine::Vertex& topRight = list.vertices()[2];
    EXPECT_FLOAT_EQ(bottomLeft.u, 0.75f);
    EXPECT_FLOAT_EQ(bottomLeft.v, 1.0f);
    EXPECT_FLOAT_EQ(topRight.u, 1.0f);
    EXPECT_FLOAT_EQ(topRight.v, 0.2f);

    cell->setPicture("strip.png");
    EXPECT_EQ(cell->contentSize(), engine::Size(40, 10));
}

struct BadPictureCase {
    const char* name;
    const char* contents;  // null: no file at all
};
void PrintTo(const BadPictureCase& c, std::ostream* os) { *os << c.name; }

class BadPicture : public TextureCacheTest, public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadPicture, GivesAPlaceholderWithASizeAndOneLogLineNamingIt) {
    if (GetParam().contents) std::ofstream(assets().file("leg.png"), std::ios::binary) << GetParam().contents;
    engine::Texture* first = cache().get("leg.png");
    engine::Texture* second = cache().get("leg.png");

    EXPECT_EQ(second, first);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first->file(), "leg.png");
    EXPECT_GT(first->size().width, 0);
    EXPECT_GT(first->size().height, 0);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr("leg.png"));
}

INSTANTIATE_TEST_SUITE_P(Files, BadPicture,
                         ::testing::Values(BadPictureCase{"missing", nullptr},
                                           BadPictureCase{"notAPicture", "just some words"},
                                           BadPictureCase{"cutOff", "\x89PNG\r\n\x1a\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureCacheTest, EachTextureHasASerialOfItsOwn) {
    writePicture("ball.png", 3, 5);
    EXPECT_NE(cache().get("ball.png")->serial(), cache().get("missing.png")->serial());
    EXPECT_NE(cache().get("missing.png")->serial(), cache().get("also-missing.png")->serial());
}

}  // namespace
