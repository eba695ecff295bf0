// One frame of a busy synthetic scene: 1,000 sprites with running actions
// and two particle systems of 500 particles.
//
//   UpdateFrame   the game side of a frame (calls, actions, particles) and
//                 the draw list built from it; its "x_real_time" counter is
//                 how many times faster than real time the scene goes.
//   DrawFrame     our draw of that list into a 768x1024 off-screen frame.
//   DrawFrameRaw  the floor DrawFrame is measured against: a plain SDL
//                 program drawing the same quads, its textures made by
//                 SDL_CreateTextureFromSurface from the whole pictures, its
//                 vertices made once, one SDL_RenderGeometry call a batch,
//                 into an ARGB8888 surface (a window's format) with SDL's
//                 software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "engine/actions.h"
#include "engine/backend/headless/offscreen_frame.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

constexpr Size kSurface{768, 1024};
constexpr double kFrame = 1.0 / 60;

ParticleConfig fountain(float x) {
    ParticleConfig config;
    config.maxParticles = 500;
    config.particleLifespan = 1.0f;
    config.emissionRate = 1000;  // keeps it full
    config.angle = 90;
    config.angleVariance = 40;
    config.speed = 300;
    config.speedVariance = 80;
    config.gravity = {0, -300};
    config.startParticleSize = 24;
    config.finishParticleSize = 8;
    config.blendFuncDestination = 1;
    config.textureFileName = "sparkle.png";
    config.sourcePosition = {x, 200};
    return config;
}

// The scene, built once and warmed up until the particle systems are full.
struct BusyScene {
    Director director;

    BusyScene() : director(settings()) {
        auto scene = Scene::create();
        const char* pictures[] = {"game_tailor.png", "playAreabg.png"};
        for (int i = 0; i < 1000; ++i) {
            Sprite* sprite = scene->addChild(Sprite::create(pictures[i % 50 == 0 ? 1 : 0]));
            sprite->setScale(i % 50 == 0 ? 0.1f : 0.3f);
            sprite->setPosition({static_cast<float>((i * 37) % 768), static_cast<float>((i * 91) % 1024)});
            sprite->runAction(
                repeatForever(sequence(easeBackOut(moveBy(0.7, {20, 10})), moveBy(0.7, {-20, -10}))));
            sprite->runAction(repeatForever(
                sequence(rotateBy(0.5, 10), rotateTo(0.5, 0), fadeTo(0.3, 200), fadeTo(0.3, 255))));
        }
        scene->addChild(ParticleSystem::create(fountain(250)), 10);
        scene->addChild(ParticleSystem::create(fountain(520)), 10);
        director.runWithScene(std::move(scene));
        for (int i = 0; i < 120; ++i) director.tick(kFrame);
    }

    static DirectorSettings settings() {
        DirectorSettings s;
        s.visibleSize = kSurface;
        s.assetRoot = PEDIMORA_ASSET_DIR;
        return s;
    }
};

void UpdateFrame(benchmark::State& state) {
    BusyScene busy;
    DrawList drawList;
    for (auto _ : state) {
        busy.director.tick(kFrame);
        busy.director.buildDrawList(drawList);
    }
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(UpdateFrame)->Unit(benchmark::kMicrosecond);

void DrawFrame(benchmark::State& state) {
    BusyScene busy;
    auto frame = OffscreenFrame::create(kSurface);
    DrawList drawList;
    for (auto _ : state) {
        busy.director.buildDrawList(drawList);
        frame->draw(drawList);
    }
    state.counters["batches"] = static_cast<double>(drawList.batches().size());
    state.counters["quads"] = static_cast<double>(drawList.vertices().size() / 4);
}
BENCHMARK(DrawFrame)->Unit(benchmark::kMicrosecond);

// The whole picture as an SDL surface, as a plain program would load it:
// the file's stored part in a transparent frame of the picture's size.
SDL_Surface* wholePicture(const Texture& texture) {
    const Image& stored = texture.pixels();
    const PixelRect at = texture.storedRect();
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(texture.size().width),
                                       static_cast<int>(texture.size().height), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* part =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(stored.pixels.data()), stored.width,
                                           stored.height, 32, stored.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
    SDL_Rect place{at.x, at.y, at.width, at.height};
    SDL_BlitSurface(part, nullptr, whole, &place);
    SDL_FreeSurface(part);
    return whole;
}

void DrawFrameRaw(benchmark::State& state) {
    BusyScene busy;
    DrawList drawList;
    busy.director.buildDrawList(drawList);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::map<const Texture*, SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    for (const Vertex& v : drawList.vertices())
        vertices.push_back({{v.position.x, kSurface.height - v.position.y},
                            {v.color.r, v.color.g, v.color.b, v.color.a},
                            {v.u, v.v}});
    std::vector<int> indices;
    for (int q = 0; q < static_cast<int>(vertices.size() / 4); ++q)
        indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 3, q * 4 + 1, q * 4 + 2, q * 4 + 3});
    for (const DrawList::Batch& batch : drawList.batches()) {
        if (batch.texture == nullptr || textures.count(batch.texture)) continue;
        SDL_Surface* picture = wholePicture(*batch.texture);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);
        SDL_SetTextureBlendMode(t,
                                batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        textures[batch.texture] = t;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const DrawList::Batch& batch : drawList.batches())
            SDL_RenderGeometry(renderer, batch.texture ? textures[batch.texture] : nullptr,
                               &vertices[batch.firstVertex], static_cast<int>(batch.quadCount * 4),
                               indices.data(), static_cast<int>(batch.quadCount * 6));
        SDL_RenderFlush(renderer);
    }
    for (auto& [texture, sdlTexture] : textures) SDL_DestroyTexture(sdlTexture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(DrawFrameRaw)->Unit(benchmark::kMicrosecond);

}  // namespace
