// Particle files: any bytes are either refused with a reason or read as
// settings within the documented ranges; a system made from what was read
// runs and draws for a third of a second without fault and never holds more
// particles than its maximum.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/particle_config.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ParticleConfig config;
    std::string error;
    if (!engine::parseParticleConfig(std::string(reinterpret_cast<const char*>(data), size), &config,
                                     &error)) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        return 0;
    }
    FUZZ_CHECK(config.maxParticles >= 0 && config.maxParticles <= engine::kMaxParticlesLimit, "maxParticles");
    FUZZ_CHECK(config.emissionRate >= 0, "emissionRate");
    // Pictures are the PNG target's: the file may name any path at all.
    config.textureFileName.clear();

    engine::DirectorSettings settings;
    settings.assetRoot = "/nonexistent";
    engine::Director director(std::move(settings));
    auto scene = engine::Scene::create();
    engine::ParticleSystem* system = scene->addChild(engine::ParticleSystem::create(config));
    director.runWithScene(std::move(scene));
    engine::DrawList drawList;
    for (int frame = 0; frame < 20; ++frame) {
        director.tick(1.0 / 60);
        FUZZ_CHECK(system->particleCount() <= static_cast<std::size_t>(config.maxParticles),
                   "no more particles than the maximum");
        director.buildDrawList(drawList);
    }
    return 0;
}
