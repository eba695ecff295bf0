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
#include "screens/common/tailor_button.h"
#include "screens/stages/stage_members.h"
#include "screens/stages/tool_table.h"

// Names fixed as the game spells them, odd ones included:
// "level3_panal_tools.png", ToolEnabled, levelcomplete, secondChangeImage,
// panel_ToolAction, button_Action, TapSound. Other code, the tests and the
// assets know them by these names: do not correct them.
class Level_3 : public Screen {
public:
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* legSprite = nullptr;
    engine::Sprite* dustLegSprite = nullptr;  // the dust layer that the shower fades away
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* tailorButton = nullptr;
    engine::Sprite* tipProbe = nullptr;  // where the shower's water and the wiping tool touch
    int toolNo = 0;                      // 0 none, 1 the x-ray tool reacts, 2 the wiping tool reacts
    engine::Sprite* toolSprite[1 + stage::level3::kToolCount] = {};  // 1 the x-ray tool, 2 the wiping tool
    engine::Sprite* tray[1 + stage::level3::kToolCount] = {};
    bool toolDrag[6] = {};  // 1 the x-ray was used, 2 the shower is held, 3 the wiping tool is held
    int showerState = 0;    // 0 the shower waits, 1 it can be picked up, 100 the stage is complete
    engine::Sprite* lightSprite = nullptr;   // the x-ray light
    engine::Sprite* showerSprite = nullptr;  // opacity 254 until its first pick-up
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* waterDrops[10] = {};  // 0 to 9; opacity 255 while shown, 0 while wiped or not yet shown
    engine::ParticleSystem* toolCompleteParticle = nullptr;
    engine::ParticleSystem* showerParticle = nullptr;  // the water, on the shower
    int loopSoundOn = 0;                               // 1 while "shower.mp3" loops
    engine::SoundId loopSoundId = 0;
    engine::ParticleSystem* levelCompleteParticle = nullptr;

    static std::unique_ptr<Level_3> create();
    // The name of its scene, in traces and in the browser's packs of files.
    static constexpr const char* kSceneName = "Level_3";
    static constexpr TailorScaling kTailorScaling = TailorScaling::WidthOnlyMean;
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

static_assert(stage::isStage<Level_3>());
