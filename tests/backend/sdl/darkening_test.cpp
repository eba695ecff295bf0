// A fade's black veil drawn as darker colours of what lies under it, as a
// GPU draws it, puts the pixels of the veil drawn over them on the screen,
// but for rounding: over opaque and see-through quads, additive ones, and
// under a second veil.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/draw_list.h"

using namespace engine;

namespace {

constexpr Size kScreen{64, 48};

void addRect(DrawList& list, Rect rect, Color color, BlendMode blend = BlendMode::Alpha) {
    Vertex corners[4];
    const Vec2 at[4] = {
        rect.origin, {rect.maxX(), rect.minY()}, {rect.maxX(), rect.maxY()}, {rect.minX(), rect.maxY()}};
    for (int i = 0; i < 4; ++i) {
        corners[i].position = at[i];
        corners[i].color = color;
    }
    list.addQuad(nullptr, blend, corners);
}

void addVeil(DrawList& list, std::uint8_t darkness) {
    Vertex corners[4];
    const Vec2 at[4] = {{0, 0}, {kScreen.width, 0}, {kScreen.width, kScreen.height}, {0, kScreen.height}};
    for (int i = 0; i < 4; ++i) {
        corners[i].position = at[i];
        corners[i].color = {0, 0, 0, darkness};
    }
    list.addDarkening(corners);
}

Image draw(const DrawList& list, SdlRenderer::Darkenings darkenings) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(kScreen.width), static_cast<int>(kScreen.height), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    Image frame;
    {
        SdlRenderer renderer(sdlRenderer, SdlRenderer::TrimmedPictures::AsRendererNeeds, darkenings);
        renderer.draw(list, kScreen);
        SDL_RenderFlush(sdlRenderer);
        EXPECT_TRUE(renderer.readPixels(&frame));
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
    return frame;
}

TEST(Darkening, AsDarkerColoursLooksLikeTheVeilOverWhatIsUnder) {
    for (const std::uint8_t darkness : {0, 1, 100, 128, 254, 255}) {
        SCOPED_TRACE(static_cast<int>(darkness));
        DrawList list;
        addRect(list, {0, 0, 64, 48}, {255, 255, 255, 255});
        addRect(list, {8, 8, 40, 24}, {200, 40, 10, 128});
        addRect(list, {30, 20, 30, 20}, {20, 90, 160, 200}, BlendMode::Additive);
        addVeil(list, darkness);
        addRect(list, {0, 40, 16, 8}, {0, 255, 0, 255});  // after the veil: not darkened
        addVeil(list, 64);

        const Image veiled = draw(list, SdlRenderer::Darkenings::AsRendererNeeds);
        const Image darker = draw(list, SdlRenderer::Darkenings::AsDarkerColours);
        ASSERT_EQ(veiled.pixels.size(), darker.pixels.size());
        int worst = 0;
        for (std::size_t i = 0; i < veiled.pixels.size(); ++i)
            worst = std::max(worst, std::abs(veiled.pixels[i] - darker.pixels[i]));
        EXPECT_LE(worst, 2) << "a step of rounding for each veil";
        // The corner drawn after the first veil (top left, rows from the
        // top) is only under the second.
        EXPECT_NEAR(darker.pixels[static_cast<std::size_t>(2 * 64 + 2) * 4 + 1], 191, 2);
    }
}

TEST(Darkening, CostsNoPixelAndStandsAlone) {
    DrawList list;
    addRect(list, {0, 0, 64, 48}, {255, 255, 255, 255});
    addVeil(list, 128);
    addRect(list, {0, 0, 32, 48}, {255, 255, 255, 255});  // plain colour again, a batch of its own
    addVeil(list, 0);                                     // clear: left out
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_TRUE(list.batches()[1].darkening);
    const DrawCost cost = measureDrawCost(list, kScreen);
    EXPECT_EQ(cost.drawCalls, 2u);
    EXPECT_NEAR(cost.screensFilled, 1.5, 1e-6);
}

}  // namespace
