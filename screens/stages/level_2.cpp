#include "screens/stages/level_2.h"

std::unique_ptr<engine::Scene> Level_2::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("Level_2");
    return scene;
}
