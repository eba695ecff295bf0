// hello_world.h - the home screen, the first screen of every run.
//
// An animated title over a friendly character, a play button that leads to
// the leg selection, a sound button that mutes and unmutes the game, and a
// small more button. Creating it asks for the banner advertisement and
// stores "LevelNo".
#pragma once

#include <memory>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "screens/common/screen.h"
#include "screens/common/tailor_button.h"

// Names fixed as the game spells them, mixed styles included: TapSound,
// button_Action, replaceScreen, "Button.m4a". Other code and the tests know
// them by these names: do not correct them.
class HelloWorld : public Screen {
public:
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* soundButton =
        nullptr;  // "mainscreen_sound.png" while sounds are on, "mainscreen_mute.png" muted
    engine::Sprite* moreButton = nullptr;
    engine::Sprite* titleSprite = nullptr;  // the name picture; parent of the injection and the image
    engine::Sprite* characterSprite = nullptr;
    engine::Sprite* injectionSprite = nullptr;
    engine::Sprite* imageSprite = nullptr;
    engine::Sprite* closedEyeSprite = nullptr;  // parked
    engine::Sprite* lipsSpriteA = nullptr;      // parked
    engine::Sprite* lipsSpriteB = nullptr;      // fully transparent
    engine::Sprite* tailorButton = nullptr;

    static std::unique_ptr<HelloWorld> create();
    // The name of its scene, in traces and in the browser's packs of files.
    static constexpr const char* kSceneName = "HelloWorld";
    static constexpr TailorScaling kTailorScaling = TailorScaling::Uniform;
    static std::unique_ptr<engine::Scene> createScene();

    ~HelloWorld() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchMoved(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchEnded(engine::Touch* touch, engine::TouchEvent* event) override;

    void TapSound();
    void button_Action(float);
    void replaceScreen(float);

private:
    void createTitleAndButtons();
    void createParkedSprites();
    void toggleSound();
    void pressPlay();
};
