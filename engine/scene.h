// scene.h - the root of what the director shows.
//
// A scene covers the visible area. Its name is the screen class that its
// scene factory built it for; traces and scene dumps use it.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create();
    const char* className() const override { return "Scene"; }
};

}  // namespace engine
