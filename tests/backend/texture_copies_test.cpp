// A renderer's copies of its textures, shown with a fake GPU whose copies
// are numbers: each made once from the pixels, which are then let go of;
// freed once the texture is gone; forgotten when the GPU lost them, and
// made again from pixels decoded again.
#include "engine/backend/texture_copies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/texture.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine::Texture;
using engine::TextureCopies;

// Hands out copies 1, 2, 3...; copy 0 is "none".
struct FakeGpu {
    std::vector<std::vector<std::uint8_t>> made;  // the pixels each copy was made from
    std::vector<int> freed;
    bool full = false;  // makes no more copies

    int upload(const Texture& texture) {
        const engine::Image& pixels = texture.pixels();
        if (full) return 0;
        made.push_back(pixels.pixels);
        return static_cast<int>(made.size());
    }
};

class TextureCopiesTest : public ::testing::Test {
protected:
    TextureCopiesTest() {
        engine::Image image{2, 1, kDotPixels};
        std::string error;
        EXPECT_TRUE(engine::savePng(folder_.file("dot.png"), image, &error)) << error;
        source_->file = "dot.png";
        source_->path = folder_.file("dot.png");
        source_->width = 2;
        source_->height = 1;
        source_->stored = {0, 0, 2, 1};
        source_->visible = {source_->stored};
    }
    std::shared_ptr<Texture> newTexture() const { return std::make_shared<Texture>(source_); }
    int copyOf(const Texture& texture) {
        return copies_.copyOf(texture, [this](const Texture& t) { return gpu_.upload(t); });
    }

    const std::vector<std::uint8_t> kDotPixels{10, 20, 30, 255, 40, 50, 60, 255};
    TemporaryFolder folder_;
    std::shared_ptr<engine::PictureSource> source_ = std::make_shared<engine::PictureSource>();
    FakeGpu gpu_;
    TextureCopies<int> copies_{[this](int copy) { gpu_.freed.push_back(copy); }};
};

TEST_F(TextureCopiesTest, ACopyIsMadeOnceFromThePixelsWhichAreThenLetGoOf) {
    std::shared_ptr<Texture> texture = newTexture();
    EXPECT_EQ(copyOf(*texture), 1);
    EXPECT_FALSE(texture->hasPixels()) << "the picture is in memory once, as the copy";
    EXPECT_TRUE(copies_.takeMemoryFreed());
    EXPECT_FALSE(copies_.takeMemoryFreed()) << "said once";

    EXPECT_EQ(copyOf(*texture), 1);
    ASSERT_EQ(gpu_.made.size(), 1u);
    EXPECT_EQ(gpu_.made[0], kDotPixels);
    EXPECT_FALSE(texture->hasPixels()) << "a copy kept needs no pixels";
    EXPECT_EQ(copies_.size(), 1u);
}

// A picture whose copy cannot be made is tried once, not on every frame,
// and keeps its pixels: nothing else holds them.
TEST_F(TextureCopiesTest, ACopyThatCannotBeMadeIsNotTriedAgainAndThePixelsStay) {
    std::shared_ptr<Texture> texture = newTexture();
    gpu_.full = true;
    EXPECT_EQ(copyOf(*texture), 0);
    gpu_.full = false;
    EXPECT_EQ(copyOf(*texture), 0);
    EXPECT_TRUE(gpu_.made.empty());
    EXPECT_TRUE(texture->hasPixels());
    EXPECT_FALSE(copies_.takeMemoryFreed());

    texture.reset();
    copies_.dropStale();
    EXPECT_TRUE(gpu_.freed.empty()) << "no copy to free";
    EXPECT_EQ(copies_.size(), 0u);
}

TEST_F(TextureCopiesTest, ACopyIsFreedOnceItsTextureIsGone) {
    std::shared_ptr<Texture> kept = newTexture(), gone = newTexture();
    EXPECT_EQ(copyOf(*kept), 1);
    EXPECT_EQ(copyOf(*gone), 2);
    copies_.takeMemoryFreed();

    copies_.dropStale();
    EXPECT_TRUE(gpu_.freed.empty()) << "both textures live";
    EXPECT_FALSE(copies_.takeMemoryFreed());
    gone.reset();
    copies_.dropStale();
    EXPECT_EQ(gpu_.freed, std::vector<int>{2});
    EXPECT_TRUE(copies_.takeMemoryFreed());
    EXPECT_EQ(copyOf(*kept), 1);
}

// By serial number, not by address: a texture made where a gone one was,
// before the stale copy is dropped, still gets a copy of its own. (Made
// apart from its count, the gone texture's memory is free to be reused.)
TEST_F(TextureCopiesTest, ANewTextureNeverGetsTheCopyOfAGoneOne) {
    std::shared_ptr<Texture> texture(new Texture(source_));
    EXPECT_EQ(copyOf(*texture), 1);
    texture = nullptr;
    texture.reset(new Texture(source_));
    EXPECT_EQ(copyOf(*texture), 2);
}

// A GPU context taken back takes its copies with it: they are forgotten,
// not freed, and made again from the picture's file.
TEST_F(TextureCopiesTest, ForgottenCopiesAreMadeAgainFromPixelsDecodedAgain) {
    std::shared_ptr<Texture> texture = newTexture();
    EXPECT_EQ(copyOf(*texture), 1);
    copies_.forgetAll();
    EXPECT_EQ(copies_.size(), 0u);
    EXPECT_TRUE(gpu_.freed.empty());

    EXPECT_EQ(copyOf(*texture), 2);
    ASSERT_EQ(gpu_.made.size(), 2u);
    EXPECT_EQ(gpu_.made[1], kDotPixels);
    EXPECT_FALSE(texture->hasPixels());
}

TEST_F(TextureCopiesTest, EveryCopyLeftIsFreedWithTheCopies) {
    std::shared_ptr<Texture> first = newTexture(), second = newTexture();
    {
        TextureCopies<int> copies([this](int copy) { gpu_.freed.push_back(copy); });
        copies.copyOf(*first, [this](const Texture& t) { return gpu_.upload(t); });
        copies.copyOf(*second, [this](const Texture& t) { return gpu_.upload(t); });
    }
    EXPECT_EQ(gpu_.freed.size(), 2u);

    copyOf(*first);
    copies_.freeAll();
    ASSERT_EQ(gpu_.freed.size(), 3u);
    EXPECT_EQ(gpu_.freed.back(), 3);
    EXPECT_EQ(copies_.size(), 0u);
}

}  // namespace
