// level_3.h - stage 3 of the treatment: x-ray, shower and wiping.
//
// The x-ray tool is tapped once on its tray and a light blinks over the
// leg. Then the shower at the top of the screen can be picked up: dragged
// over the leg it washes the dust layer away and makes water drops appear.
// The wiping tool clears every visible drop it touches; when none is left
// the next button comes in and the stage celebrates.
#pragma once

#include <memory>

#include "engine/audio_driver.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "screens/common/screen.h"

class Level_3 : public Screen {
public:
    engine::Sprite* backgroundSprite;
    engine::Sprite* legSprite;
    engine::Sprite* dustLegSprite;  // the dust layer that the shower fades away
    engine::Sprite* levelButton;
    engine::Sprite* tailorButton;
    engine::Sprite* tipProbe;  // where the shower's water and the wiping tool touch
    int toolNo;                // 0 none, 1 the x-ray tool reacts, 2 the wiping tool reacts
    engine::Sprite* toolSprite[3];  // 1 the x-ray tool, 2 the wiping tool
    engine::Sprite* tray[3];
    bool toolDrag[6];  // 1 the x-ray was used, 2 the shower is held, 3 the wiping tool is held
    int showerState;   // 0 the shower waits, 1 it can be picked up, 100 the stage is complete
    engine::Sprite* lightSprite;   // the x-ray light
    engine::Sprite* showerSprite;  // opacity 254 until its first pick-up
    engine::Sprite* nextButton;
    engine::Sprite* waterDrops[10];  // 0 to 9; opacity 255 while shown, 0 while wiped or not yet shown
    engine::ParticleSystem* toolCompleteParticle;
    engine::ParticleSystem* showerParticle;  // the water, on the shower
    int loopSoundOn;  // 1 while "shower.mp3" loops
    engine::SoundId loopSoundId;
    engine::ParticleSystem* levelCompleteParticle;

    static std::unique_ptr<Level_3> create();
    static std::unique_ptr<engine::Scene> createScene();

    ~Level_3() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchMoved(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchEnded(engine::Touch* touch, engine::TouchEvent* event) override;

    void button_Action(float);
    void panel_ToolAction(float);
    void ToolEnabled(float);
    void secondChangeImage(float);
    void levelcomplete(float);
    void TapSound();
    void replaceScreen(float);
    void replaceLevelScreen(float);

private:
    void addShowerLightAndDrops();
    void tapXRay(const engine::Touch* touch);
    void pickWipingTool(const engine::Touch* touch);
    void pickShower(const engine::Touch* touch);
    void moveShower(const engine::Touch* touch);
    void moveWipingTool(const engine::Touch* touch);
    void stopLoopSound();
};
