// level_3.h - stage 3 of the treatment.
//
// For now only its scene factory exists: an empty scene named "Level_3",
// so stage 2's next button can already lead here.
#pragma once

#include <memory>

#include "engine/scene.h"

class Level_3 {
public:
    static std::unique_ptr<engine::Scene> createScene();
};
