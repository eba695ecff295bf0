// Pictures by file name: real ones at their pixel size, bad ones replaced
// by a placeholder and logged once; trimmed ones at the size of the whole
// picture; pixels decoded only when asked for, and let go of with the scene.
#include "engine/texture_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/draw_list.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/transition.h"
#include "engine_fixture.h"
#include "manifest_writer.h"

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

    // A 40x30 picture whose visible part the build trimmed to kTrimmed,
    // listed in the manifest as the build lists it.
    static constexpr engine::PixelRect kTrimmed{11, 5, 12, 10};
    void writeTrimmedPicture(const std::string& file) {
        engine::Image part;
        part.width = kTrimmed.width;
        part.height = kTrimmed.height;
        part.pixels.assign(static_cast<std::size_t>(part.width * part.height * 4), 90);
        std::string error;
        ASSERT_TRUE(engine::savePng(assets().file(file), part, &error)) << error;
        manifest_.push_back(manifestLine(assets().path().string(), file, 40, 30, kTrimmed));
        writeManifest(assets().path().string(), manifest_);
    }
    // A new cache on the asset folder, which reads the manifest written now.
    engine::TextureCache freshCache() const { return engine::TextureCache(assets().path().string()); }

private:
    std::vector<std::string> manifest_;
};

TEST_F(TextureCacheTest, ARealPictureHasItsPixelSizeAndIsLoadedOnce) {
    writePicture("ball.png", 3, 5);
    std::shared_ptr<engine::Texture> texture = cache().get("ball.png");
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
    std::shared_ptr<engine::Texture> first = cache().get("leg.png");
    std::shared_ptr<engine::Texture> second = cache().get("leg.png");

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

TEST_F(TextureCacheTest, APictureLargerThanTheGameCanUseIsAPlaceholderLoggedOnce) {
    writePicture("huge.png", engine::kMaxPictureSide + 1, 1);
    std::shared_ptr<engine::Texture> texture = cache().get("huge.png");
    EXPECT_EQ(cache().get("huge.png"), texture);
    EXPECT_TRUE(texture->isPlaceholder());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr("huge.png"));
    EXPECT_THAT(logLines()[0], HasSubstr(std::to_string(engine::kMaxPictureSide + 1) + "x1"));
}

TEST_F(TextureCacheTest, ATrimmedPictureIsTheWholePicturesSizeAndDecodesOnlyWhenItsPixelsAreAskedFor) {
    writeTrimmedPicture("spot.png");
    engine::TextureCache cache = freshCache();
    std::shared_ptr<engine::Texture> texture = cache.get("spot.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), engine::Size(40, 30));
    EXPECT_EQ(texture->storedRect(), kTrimmed);
    EXPECT_TRUE(texture->isTrimmed());
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_EQ(cache.decodedBytes(), 0u);

    const engine::Image& pixels = texture->pixels();
    EXPECT_EQ(pixels.width, kTrimmed.width);
    EXPECT_EQ(pixels.height, kTrimmed.height);
    EXPECT_EQ(cache.decodedBytes(), static_cast<std::size_t>(kTrimmed.width * kTrimmed.height * 4));
    EXPECT_TRUE(logLines().empty());
}

// A headless run builds scenes and plays them without ever drawing: no
// picture is decoded, and sprites still have their pictures' sizes.
TEST_F(TextureCacheTest, PlayingAScenePutsNoPixelInMemoryUntilAFrameIsDrawn) {
    writeTrimmedPicture("spot.png");
    writePicture("ball.png", 3, 5);
    engine::DirectorSettings settings;
    settings.assetRoot = assets().path().string();
    engine::Director game(std::move(settings));  // reads the manifest written above
    auto scene = namedScene("Game");
    engine::Sprite* spot = scene->addChild(engine::Sprite::create("spot.png"));
    scene->addChild(engine::Sprite::create("ball.png"));
    game.runWithScene(std::move(scene));
    for (int frame = 0; frame < 30; ++frame) game.tick(kFrame);
    engine::DrawList list;
    game.buildDrawList(list);

    EXPECT_EQ(spot->contentSize(), engine::Size(40, 30));
    EXPECT_EQ(game.textureCache().textureCount(), 2u);
    EXPECT_EQ(game.textureCache().decodedBytes(), 0u);
}

struct DamagedPictureCase {
    const char* name;
    void (*damage)(const std::string& path);
    const char* reason;
};
void PrintTo(const DamagedPictureCase& c, std::ostream* os) { *os << c.name; }

class DamagedPicture : public TextureCacheTest, public ::testing::WithParamInterface<DamagedPictureCase> {};

// Found when the picture is first asked for, before any pixel is decoded:
// placed by its recorded size, so everything laid out by it stays put.
TEST_P(DamagedPicture, IsAPlaceholderOfTheRecordedSizeLoggedOnceByName) {
    writeTrimmedPicture("tray.png");
    GetParam().damage(assets().file("tray.png"));
    engine::TextureCache cache = freshCache();
    std::shared_ptr<engine::Texture> texture = cache.get("tray.png");
    EXPECT_EQ(cache.get("tray.png"), texture);

    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), engine::Size(40, 30));
    EXPECT_FALSE(texture->isTrimmed());
    EXPECT_EQ(texture->pixels().width, 40);
    EXPECT_EQ(texture->pixels().height, 30);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr("tray.png"));
    EXPECT_THAT(logLines()[0], HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DamagedPicture,
    ::testing::Values(DamagedPictureCase{"missing",
                                         [](const std::string& path) { std::remove(path.c_str()); },
                                         "cannot open"},
                      DamagedPictureCase{"oneBitFlipped", flipABit, "CRC-32"},
                      DamagedPictureCase{"cutShort",
                                         [](const std::string& path) {
                                             const std::string bytes = fileContents(path);
                                             std::ofstream(path, std::ios::binary | std::ios::trunc)
                                                 << bytes.substr(0, bytes.size() - 1);
                                         },
                                         "bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// No manifest vouches for it: its header gives its size, and the damage
// shows only when it is decoded, once, however often it comes back.
TEST_F(TextureCacheTest, APictureThatFailsToDecodeIsLoggedOnceEvenWhenItIsLetGoAndAskedForAgain) {
    writePicture("leg.png", 40, 30);
    const std::string whole = fileContents(assets().file("leg.png"));
    std::ofstream(assets().file("leg.png"), std::ios::binary | std::ios::trunc) << whole.substr(0, 60);

    std::shared_ptr<engine::Texture> texture = cache().get("leg.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), engine::Size(40, 30));
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(texture->pixels().width, 40);
    EXPECT_TRUE(texture->isPlaceholder());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr("leg.png"));

    texture.reset();
    cache().releaseUnused();
    EXPECT_EQ(cache().textureCount(), 0u);
    texture = cache().get("leg.png");
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), engine::Size(40, 30));
    EXPECT_EQ(texture->pixels().width, 40);
    EXPECT_EQ(logLines().size(), 1u);
}

// A build fault rather than damage: the file is the one the build made, but
// not of the trimmed size it recorded.
TEST_F(TextureCacheTest, ATrimmedFileOfAnotherSizeThanRecordedIsAPlaceholderWhenDecoded) {
    writePicture("spot.png", 7, 7);
    writeManifest(assets().path().string(),
                  {manifestLine(assets().path().string(), "spot.png", 40, 30, kTrimmed)});
    engine::TextureCache cache = freshCache();
    std::shared_ptr<engine::Texture> texture = cache.get("spot.png");
    EXPECT_EQ(texture->pixels().width, 40);
    EXPECT_TRUE(texture->isPlaceholder());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr("7x7, not 12x10"));
}

// The browser adds each pack's part of the manifest as the pack arrives,
// and checks the files itself: a picture first asked for once its part is
// there is placed by it, with no file of its own to read.
TEST_F(TextureCacheTest, AManifestThatGrewIsReadAgainForAPictureItDidNotList) {
    const std::string root = assets().path().string();
    writePicture("home.png", 4, 4);
    writeManifest(root, {manifestLine(root, "home.png")});
    engine::TextureCache cache(root, /*filesChecked=*/true);
    EXPECT_FALSE(cache.get("home.png")->isPlaceholder());
    writePicture("leg.png", kTrimmed.width, kTrimmed.height);
    const std::string legLine = manifestLine(root, "leg.png", 40, 30, kTrimmed);
    std::filesystem::remove(assets().file("leg.png"));
    writeManifest(root, {manifestLine(root, "home.png"), legLine});
    std::shared_ptr<engine::Texture> leg = cache.get("leg.png");
    EXPECT_FALSE(leg->isPlaceholder());
    EXPECT_EQ(leg->size(), engine::Size(40, 30));
    EXPECT_EQ(leg->storedRect(), kTrimmed);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(TextureCacheTest, AnUnreadableManifestIsLoggedOnceAndThePicturesLoadUnchecked) {
    writePicture("ball.png", 3, 5);
    std::ofstream(assets().file(engine::AssetManifest::kFileName)) << "ball.png\tmany\tbytes\n";
    engine::TextureCache cache = freshCache();
    EXPECT_TRUE(logLines().empty()) << "the manifest is read with the first picture, not before";

    std::shared_ptr<engine::Texture> texture = cache.get("ball.png");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_THAT(logLines()[0], HasSubstr("asset manifest"));
    EXPECT_THAT(logLines()[0], HasSubstr("line 1"));
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), engine::Size(3, 5));
    cache.get("other.png");
    EXPECT_EQ(logLines().size(), 2u) << "the manifest once, and the missing picture";
}

class LettingGo : public TextureCacheTest, public ::testing::WithParamInterface<bool> {};

// Once a scene has replaced another, plainly or through a transition, the
// pictures only the old one used are let go of, and their pixels with them;
// what the new scene shows stays the very same texture.
TEST_P(LettingGo, PicturesOnlyTheReplacedSceneUsedGoWithIt) {
    const bool throughTransition = GetParam();
    writePicture("old.png", 4, 4);
    writePicture("both.png", 4, 4);
    writePicture("new.png", 4, 4);
    engine::Scene* old = runScene("Old");
    old->addChild(engine::Sprite::create("old.png"));
    old->addChild(engine::Sprite::create("both.png"));
    stepFrames(1);
    auto next = namedScene("New");
    next->addChild(engine::Sprite::create("new.png"));
    const engine::Texture* both = next->addChild(engine::Sprite::create("both.png"))->texture();
    ASSERT_EQ(cache().textureCount(), 3u);

    if (throughTransition) {
        director().replaceScene(engine::fadeThroughBlack(0.5, std::move(next)));
        stepFrames(2);
        EXPECT_EQ(cache().textureCount(), 3u) << "both scenes are shown during the transition";
        stepFrames(30);
    } else {
        director().replaceScene(std::move(next));
        stepFrames(1);
    }
    ASSERT_EQ(director().runningScene()->name(), "New");
    EXPECT_EQ(cache().textureCount(), 2u);
    EXPECT_EQ(cache().get("both.png").get(), both);
    EXPECT_FALSE(cache().get("old.png")->isPlaceholder()) << "asked for again, it comes back";
}

INSTANTIATE_TEST_SUITE_P(Replacements, LettingGo, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "throughATransition" : "plainly"; });

TEST_F(TextureCacheTest, EachTextureHasASerialOfItsOwn) {
    writePicture("ball.png", 3, 5);
    EXPECT_NE(cache().get("ball.png")->serial(), cache().get("missing.png")->serial());
    EXPECT_NE(cache().get("missing.png")->serial(), cache().get("also-missing.png")->serial());
}

}  // namespace
