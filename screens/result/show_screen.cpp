#include "screens/result/show_screen.h"

std::unique_ptr<engine::Scene> ShowScreen::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("ShowScreen");
    return scene;
}
