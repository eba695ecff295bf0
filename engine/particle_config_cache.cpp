#include "engine/particle_config_cache.h"

#include "engine/log.h"

namespace engine {

const ParticleConfig& ParticleConfigCache::get(const std::string& file) {
    auto found = configs_.find(file);
    if (found != configs_.end()) return found->second;
    ParticleConfig config;
    std::string error;
    if (!loadParticleConfig(assetRoot_ + "/" + file, &config, &error)) {
        log("particle file %s not loaded: %s", file.c_str(), error.c_str());
        config = ParticleConfig{};
        config.maxParticles = 0;
    }
    return configs_.emplace(file, std::move(config)).first->second;
}

}  // namespace engine
