// particle_config_cache.h - particle files by name, read once.
//
// Screens make a new particle system at every treated spot; the file is
// read the first time only. A file that is missing or broken is logged once
// by name and stands as an emitter of nothing from then on.
#pragma once

#include <map>
#include <string>

#include "engine/particle_config.h"

namespace engine {

class ParticleConfigCache {
public:
    explicit ParticleConfigCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

    const ParticleConfig& get(const std::string& file);

private:
    std::string assetRoot_;
    std::map<std::string, ParticleConfig> configs_;
};

}  // namespace engine
