// A trimmed picture on the screen: the same pixels as the whole picture it
// was cut from, drawn by SDL's software renderer however the sprite is
// placed, turned or scaled, and by the stored part alone, in pieces, over a
// backdrop with the part it covers cut away, where that lands on the same
// pixels; and the renderer's copies go when their textures do.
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
// The kept part in three pieces, two side by side under one (any pieces
// that hold every visible pixel will do), and the patch's inside, whose
// pixels and those around them are all opaque.
constexpr const char* kVisibleParts = "19,9,26,10 19,19,10,20 29,19,16,20";
constexpr const char* kOpaqueParts = "22,12,20,24";

// An opaque backdrop the size of the screen, drawn under the pictures.
Image backdrop() {
    Image image;
    image.width = static_cast<int>(kScreen.width);
    image.height = static_cast<int>(kScreen.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
    return image;
}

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
    Sprite* back = scene->addChild(Sprite::create("backdrop.png"));
    back->setPosition({kScreen.width / 2, kScreen.height / 2});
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
        for (const TemporaryFolder* folder : {&whole_, &trimmed_})
            ASSERT_TRUE(savePng(folder->file("backdrop.png"), backdrop(), &error)) << error;
        const std::string root = trimmed_.path().string();
        const PixelRect screen{0, 0, static_cast<int>(kScreen.width), static_cast<int>(kScreen.height)};
        writeManifest(root, {manifestLine(root, "picture.png", 64, 48, kKept, kVisibleParts, kOpaqueParts),
                             manifestLine(root, "backdrop.png", screen.width, screen.height, screen,
                                          "0,0,200,160", "0,0,200,160")});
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

// The backdrop fills the screen once, less what the patch's inside covers;
// the picture fills its pieces, which are its kept part.
TEST_F(TrimmedPicture, FillsOnlyItsPiecesAndHidesTheBackdropUnderItsInside) {
    std::unique_ptr<Director> director = showPictures(trimmed_, {{{40, 40}, 1, 0}});
    DrawList list;
    director->buildDrawList(list);
    const double screen = kScreen.width * kScreen.height;
    EXPECT_NEAR(measureDrawCost(list, kScreen).screensFilled, 1 + (26 * 30 - 20 * 24) / screen, 1e-9);
    ASSERT_EQ(list.wholes().size(), 2u);  // the backdrop cut around the patch, and the picture
    EXPECT_EQ(list.wholes()[1].quadCount, 3u);
}

// A flat picture kept at half its size each way (the manifest records it
// whole) is stretched back over its whole place: the same frame.
TEST(HalfSizePicture, FillsTheSamePlaceAsTheWholeOne) {
    const auto flat = [](int width, int height) {
        Image image{width, height, {}};
        for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {10, 200, 30, 255});
        return image;
    };
    TemporaryFolder whole, half;
    std::string error;
    for (const TemporaryFolder* folder : {&whole, &half})
        ASSERT_TRUE(savePng(folder->file("backdrop.png"), backdrop(), &error)) << error;
    ASSERT_TRUE(savePng(whole.file("picture.png"), flat(64, 48), &error)) << error;
    ASSERT_TRUE(savePng(half.file("picture.png"), flat(32, 24), &error)) << error;
    writeManifest(half.path().string(),
                  {manifestLine(half.path().string(), "picture.png", 64, 48, {0, 0, 64, 48})});
    std::vector<Image> frames;
    for (const TemporaryFolder* folder : {&whole, &half}) {
        std::unique_ptr<Director> director =
            showPictures(*folder, {{{40, 40}, 1, 0}, {{130.5f, 90.25f}, 1.3f, 20}});
        EXPECT_FALSE(director->textureCache().get("picture.png")->isPlaceholder());
        SoftwareScreen screen;
        SdlRenderer renderer(screen.renderer);
        frames.push_back(drawFrame(*director, renderer, screen.renderer));
    }
    expectSameAndDrawn(frames);
}

TEST_F(TrimmedPicture, TheRendererLetsGoOfItsCopyWhenTheTextureGoes) {
    std::unique_ptr<Director> director = showPictures(trimmed_, {{{40, 40}, 1, 0}});
    SoftwareScreen screen;
    SdlRenderer renderer(screen.renderer);
    drawFrame(*director, renderer, screen.renderer);
    EXPECT_EQ(renderer.copyCount(), 2u);

    director->replaceScene(Scene::create());
    director->tick(1.0 / 60);
    drawFrame(*director, renderer, screen.renderer);
    EXPECT_EQ(renderer.copyCount(), 0u);
}

}  // namespace
