// Off-screen frames (headless screenshots): a full-screen picture stretched
// unevenly to a tall phone must still fill the screen the right way round,
// and a picture drawn is kept by the renderer alone.
#include "engine/backend/headless/offscreen_frame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// 768x1024, its four quarters red, green (top row), blue, white (bottom row).
Image quarters() {
    Image image;
    image.width = 768;
    image.height = 1024;
    image.pixels.resize(768 * 1024 * 4);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) {
            const bool right = x >= 384, bottom = y >= 512;
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * 768 + x) * 4)];
            p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
            p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
            p[2] = bottom ? 255 : 0;
            p[3] = 255;
        }
    return image;
}

const std::uint8_t* pixel(const Image& image, int x, int y) {
    return &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
}

TEST(OffscreenFrame, StretchedFullScreenPictureKeepsEveryQuarterInPlace) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pedimora-offscreen-test";
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(savePng((folder / "quarters.png").string(), quarters(), &error)) << error;

    for (const Size size : {Size(768, 1024), Size(720, 1280), Size(600, 800), Size(900, 1000)}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        DirectorSettings settings;
        settings.visibleSize = size;
        settings.assetRoot = folder.string();
        Director director(std::move(settings));
        auto scene = Scene::create();
        Sprite* picture = scene->addChild(Sprite::create("quarters.png"));
        picture->setPosition({size.width / 2, size.height / 2});
        picture->setScale(size.width / 768, size.height / 1024);
        director.runWithScene(std::move(scene));

        auto frame = OffscreenFrame::create(size);
        ASSERT_NE(frame, nullptr);
        DrawList drawList;
        director.buildDrawList(drawList);
        Image shot;
        ASSERT_TRUE(frame->capture(drawList, &shot));
        const int w = shot.width, h = shot.height;
        const struct {
            int x, y;
            std::uint8_t r, g, b;
        } probes[] = {{w / 4, h / 4, 255, 0, 0},
                      {3 * w / 4, h / 4, 0, 255, 0},
                      {w / 4, 3 * h / 4, 0, 0, 255},
                      {3 * w / 4, 3 * h / 4, 255, 255, 255},
                      {4, 4, 255, 0, 0},
                      {w - 5, h - 5, 255, 255, 255}};
        for (const auto& p : probes) {
            const std::uint8_t* seen = pixel(shot, p.x, p.y);
            EXPECT_EQ(seen[0], p.r) << "at " << p.x << "," << p.y;
            EXPECT_EQ(seen[1], p.g) << "at " << p.x << "," << p.y;
            EXPECT_EQ(seen[2], p.b) << "at " << p.x << "," << p.y;
        }
    }
    std::filesystem::remove_all(folder);
}

// The renderer's copy is the only one: the texture lets its pixels go once
// they are uploaded, and a second renderer decodes them again.
TEST(OffscreenFrame, APictureUploadedIsKeptByTheRendererAlone) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pedimora-offscreen-upload";
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(savePng((folder / "quarters.png").string(), quarters(), &error)) << error;
    DirectorSettings settings;
    settings.visibleSize = {768, 1024};
    settings.assetRoot = folder.string();
    Director director(std::move(settings));
    auto scene = Scene::create();
    Sprite* picture = scene->addChild(Sprite::create("quarters.png"));
    picture->setPosition({384, 512});
    director.runWithScene(std::move(scene));
    DrawList drawList;
    director.buildDrawList(drawList);

    Image first, second;
    auto frame = OffscreenFrame::create({768, 1024});
    ASSERT_TRUE(frame->capture(drawList, &first));
    EXPECT_FALSE(picture->texture()->hasPixels());
    EXPECT_EQ(director.textureCache().decodedBytes(), 0u);
    ASSERT_TRUE(frame->capture(drawList, &second)) << "drawn again from the renderer's copy";
    EXPECT_EQ(second.pixels, first.pixels);

    auto other = OffscreenFrame::create({768, 1024});
    ASSERT_TRUE(other->capture(drawList, &second));
    EXPECT_EQ(second.pixels, first.pixels);
    EXPECT_EQ(pixel(first, 100, 100)[0], 255);
    std::filesystem::remove_all(folder);
}

}  // namespace
