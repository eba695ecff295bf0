// engine_demo.h - the engine's own test scene, shown until the game's
// screens exist: pictures with actions, a particle system that follows the
// finger, a click on every touch, music, and a transition to a fresh copy of
// the scene when the round button is touched.
#pragma once

#include <memory>

#include "engine/application.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch.h"

class EngineDemo : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

private:
    bool onTouchBegan(engine::Touch* touch, engine::TouchEvent* event);
    void onTouchMoved(engine::Touch* touch, engine::TouchEvent* event);
    void showNextScene(float);

    engine::Sprite* roundButton = nullptr;
    engine::ParticleSystem* sparkles = nullptr;
};

class EngineDemoApplication : public engine::Application {
public:
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};
