// A trimmed picture on the screen: the same pixels as the whole picture it
// was cut from, drawn by SDL's software renderer however the sprite is
// placed, turned or scaled, and by the stored part alone where that lands on
// the same pixels; and the renderer's copies go when their textures do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/manifest_writer.h"

using namespace engine;

namespace {

constexpr Size kScreen{200, 160};

// 64x48, transparent but for a patch of changing colour at x 20..43,
// y 10..37 whose outer rows and columns are half see-through, as the edge
// of a drawing is.
Image wholePicture() {
    Image image;
    image.width = 64;
    image.height = 48;
    image.pixels.assign(64 * 48 * 4, 0);
    for (int y = 10; y < 38; ++y)
        for (int x = 20; x < 44; ++x) {
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * 64 + x) * 4)];
            const bool edge = x == 20 || x == 43 || y == 10 || y == 37;
            p[0] = static_cast<std::uint8_t>(x * 5);
            p[1] = static_cast<std::uint8_t>(y * 6);
            p[2] = static_cast<std::uint8_t>((x * y) % 256);
            p[3] = edge ? 100 : 255;
        }
    return image;
}

// What the asset build keeps of it: one transparent pixel around the patch.
constexpr PixelRect kKept{19, 9, 26, 30};

Image cropped(const Image& whole, PixelRect part) {
    Image image;
    image.width = part.width;
    image.height = part.height;
    for (int y = part.y; y < part.y + part.height; ++y) {
        const auto row = whole.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * whole.width + part.x) * 4;
        image.pixels.insert(image.pixels.end(), row, row + part.width * 4);
    }
    return image;
}

struct Placement {
    Vec2 position;
    float scale;
    float rotation;
};

// A director on the folder, showing the picture once per placement.
std::unique_ptr<Director> showPictures(const TemporaryFolder& folder,
                                       const std::vector<Placement>& placements) {
    DirectorSettings settings;
    settings.visibleSize = kScreen;
    settings.assetRoot = folder.path().string();
    auto director = std::make_unique<Director>(std::move(settings));
    auto scene = Scene::create();
    for (const Placement& place : placements) {
        Sprite* sprite = scene->addChild(Sprite::create("picture.png"));
        sprite->setPosition(place.position);
        sprite->setScale(place.scale);
        sprite->setRotation(place.rotation);
    }
    director->runWithScene(std::move(scene));
    return director;
}

// SDL's software renderer on a surface of the screen's size.
struct SoftwareScreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(kScreen.width), static_cast<int>(kScreen.height), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);

    SoftwareScreen() = default;
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;
    ~SoftwareScreen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

Image drawFrame(Director& director, SdlRenderer& renderer, SDL_Renderer* sdlRenderer) {
    DrawList list;
    director.buildDrawList(list);
    renderer.draw(list, kScreen);
    SDL_RenderFlush(sdlRenderer);
    Image frame;
    EXPECT_TRUE(renderer.readPixels(&frame));
    return frame;
}

class TrimmedPicture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(savePng(whole_.file("picture.png"), wholePicture(), &error)) << error;
        ASSERT_TRUE(savePng(trimmed_.file("picture.png"), cropped(wholePicture(), kKept), &error)) << error;
        writeManifest(trimmed_.path().string(),
                      {manifestLine(trimmed_.path().string(), "picture.png", 64, 48, kKept)});
    }

    // The frame drawn from each folder.
    std::vector<Image> framesOf(const std::vector<Placement>& placements,
                                SdlRenderer::TrimmedPictures trimmed) {
        std::vector<Image> frames;
        for (const TemporaryFolder* folder : {&whole_, &trimmed_}) {
            std::unique_ptr<Director> director = showPictures(*folder, placements);
            EXPECT_FALSE(director->textureCache().get("picture.png")->isPlaceholder());
            SoftwareScreen screen;
            SdlRenderer renderer(screen.renderer, trimmed);
            frames.push_back(drawFrame(*director, renderer, screen.renderer));
        }
        return frames;
    }

    TemporaryFolder whole_, trimmed_;
};

// Nothing but the drawing itself may show: the frames must be the same and
// not empty.
void expectSameAndDrawn(const std::vector<Image>& frames) {
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].pixels == frames[1].pixels);
    std::size_t lit = 0;
    for (std::size_t i = 0; i < frames[0].pixels.size(); i += 4) lit += frames[0].pixels[i + 1] != 0;
    EXPECT_GT(lit, 400u);
}

TEST_F(TrimmedPicture, TheSoftwareRendererDrawsItExactlyAsTheWholePictureWhereverItIs) {
    expectSameAndDrawn(framesOf({{{40, 40}, 1, 0},
                                 {{120.3f, 37.7f}, 0.78125f, 0},
                                 {{150.5f, 110.25f}, 1.37f, 0},
                                 {{60.2f, 115.9f}, 1.2f, 30},
                                 {{-9.6f, 90.4f}, 0.9f, 0}},
                                SdlRenderer::TrimmedPictures::AsRendererNeeds));
}

// Where the renderer places and samples pixel for pixel (scale 1, whole
// points), drawing only the part the file holds lands on the same pixels:
// the part is put in the right place with the right texture coordinates.
TEST_F(TrimmedPicture, ItsStoredPartAloneLandsOnTheSamePixelsAtScaleOne) {
    expectSameAndDrawn(framesOf({{{40, 40}, 1, 0}, {{130, 100}, 1, 0}, {{0, 150}, 1, 0}},
                                SdlRenderer::TrimmedPictures::StoredPartOnly));
}

TEST_F(TrimmedPicture, TheRendererLetsGoOfItsCopyWhenTheTextureGoes) {
    std::unique_ptr<Director> director = showPictures(trimmed_, {{{40, 40}, 1, 0}});
    SoftwareScreen screen;
    SdlRenderer renderer(screen.renderer);
    drawFrame(*director, renderer, screen.renderer);
    EXPECT_EQ(renderer.copyCount(), 1u);

    director->replaceScene(Scene::create());
    director->tick(1.0 / 60);
    drawFrame(*director, renderer, screen.renderer);
    EXPECT_EQ(renderer.copyCount(), 0u);
}

}  // namespace
