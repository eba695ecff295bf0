#include "screens/stages/level_1.h"

std::unique_ptr<engine::Scene> Level_1::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("Level_1");
    return scene;
}
