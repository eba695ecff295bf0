#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene::Scene() {
    setIgnoresAnchorForPosition(true);
    setContentSize(Director::current()->visibleSize());
}

std::unique_ptr<Scene> Scene::create() { return std::make_unique<Scene>(); }

}  // namespace engine
