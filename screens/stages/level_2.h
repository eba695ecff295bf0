// level_2.h - stage 2 of the treatment.
//
// For now only its scene factory exists: an empty scene named "Level_2",
// so stage 1's next button can already lead here.
#pragma once

#include <memory>

#include "engine/scene.h"

class Level_2 {
public:
    static std::unique_ptr<engine::Scene> createScene();
};
