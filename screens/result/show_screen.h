// show_screen.h - the result screen.
//
// For now only its scene factory exists: an empty scene named "ShowScreen",
// so stage 3's next button can already lead here.
#pragma once

#include <memory>

#include "engine/scene.h"

class ShowScreen {
public:
    static std::unique_ptr<engine::Scene> createScene();
};
