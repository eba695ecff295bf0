// screen_factory.h - the two factories every screen class has.
//
//   std::unique_ptr<HelloWorld> HelloWorld::create() { return createScreen<HelloWorld>(); }
//   std::unique_ptr<engine::Scene> HelloWorld::createScene() { return createSceneOf<HelloWorld>(); }
#pragma once

#include <memory>
#include <new>

#include "engine/scene.h"

// The layer factory: allocates without throwing, runs init() and gives up
// the object when init() fails. Null then. Every member starts at zero:
// each screen writes its zero start as a default member initialiser, which
// a constructor added later cannot skip.
template <class T>
std::unique_ptr<T> createScreen() {
    std::unique_ptr<T> screen(new (std::nothrow) T());
    if (!screen || !screen->init()) return nullptr;
    return screen;
}

// The scene factory: an empty scene named T::kSceneName (the screen
// class's name) with the screen as its only child. Should the screen fail to build (its base
// layer cannot fail today), the scene stays empty rather than null.
template <class T>
std::unique_ptr<engine::Scene> createSceneOf() {
    auto scene = engine::Scene::create();
    scene->setName(T::kSceneName);
    if (auto screen = T::create()) scene->addChild(std::move(screen));
    return scene;
}
