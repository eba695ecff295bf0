// level_1.h - stage 1 of the treatment.
//
// For now only its scene factory exists: an empty scene named "Level_1",
// so the leg selection can already lead here. The stage itself (the leg,
// the trays and the first five tools) is built on top of this.
#pragma once

#include <memory>

#include "engine/scene.h"

class Level_1 {
public:
    static std::unique_ptr<engine::Scene> createScene();
};
