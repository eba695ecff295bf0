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

class HelloWorld : public Screen {
public:
    engine::Sprite* backgroundSprite;
    engine::Sprite* playButton;
    engine::Sprite* soundButton;  // "mainscreen_sound.png" while sounds are on, "mainscreen_mute.png" muted
    engine::Sprite* moreButton;
    engine::Sprite* titleSprite;  // the name picture; parent of the injection and the image
    engine::Sprite* characterSprite;
    engine::Sprite* injectionSprite;
    engine::Sprite* imageSprite;
    engine::Sprite* closedEyeSprite;  // parked
    engine::Sprite* lipsSpriteA;      // parked
    engine::Sprite* lipsSpriteB;      // fully transparent
    engine::Sprite* tailorButton;

    static std::unique_ptr<HelloWorld> create();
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
