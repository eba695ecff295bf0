#include "screens/stages/level_3.h"

std::unique_ptr<engine::Scene> Level_3::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("Level_3");
    return scene;
}
