// level_1.h - stage 1 of the treatment: first aid.
//
// The chosen leg slides up carrying fifteen dust spots; five trays parade
// across the bottom and tray 1 settles in the work position. From 7.2 s the
// tools can be picked one at a time, in order: the injection, the ice pack,
// the cotton, the plucker and the shower. A picked tool shows its hint and
// follows the finger with the probe at its working end; lifting the finger
// sends it home. The injection treats spot 1 at a touch, the ice pack spots
// 2 and 3 (a touch each), the cotton rubs spot 4 away, the plucker pulls
// spot 5 out and the shower washes spots 6 and 7; then the next button
// comes in and the stage celebrates.
#pragma once

#include <memory>

#include "engine/audio_driver.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "screens/common/screen.h"
#include "screens/common/tailor_button.h"
#include "screens/stages/rubbing.h"
#include "screens/stages/stage_members.h"
#include "screens/stages/tool_table.h"

// Names fixed as the game spells them, odd ones included: ToolEnabled,
// levelcomplete, completesound, panel_ToolAction, button_Action, TapSound,
// "nepkin_move.mp3", "sparysound.mp3", "flame.plist". Other code, the tests
// and the assets know them by these names: do not correct them.
class Level_1 : public Screen {
public:
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* legSprite = nullptr;      // "playAreaLeg_%d.png" for LegNo
    engine::Sprite* dustLegSprite = nullptr;  // the dirt over the whole leg
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* tailorButton = nullptr;
    engine::Sprite* legDust[16] = {};                                  // 1 to 15, children of the leg
    engine::Sprite* spotTarget[1 + stage::level1::kTargetCount] = {};  // 1 to 7, invisible, over spots 1 to 7
    engine::Sprite* tipProbe = nullptr;  // invisible, at the held tool's working end
    int toolNo = 0;                      // the tool that may be picked; 0, -k, -100 as in stage_frame.h
    // 1 to 5: injection, ice, cotton, plucker, shower
    engine::Sprite* toolSprite[1 + stage::level1::kToolCount] = {};
    engine::Sprite* tray[1 + stage::level1::kToolCount] = {};  // 1 to 5
    bool toolDrag[1 + stage::level1::kToolCount] = {};         // 1 to 5: tool k is held
    int iceCount = 0;                                          // ice spots finished, 0 to 2
    int showerCount = 0;                                       // shower spots finished, 0 to 2
    engine::Sprite* useInjection1 = nullptr;                   // the injection in use
    engine::Sprite* useInjection2 = nullptr;                   // its moving part
    engine::Sprite* useIce1 = nullptr;                         // the ice pack on spot 2
    engine::Sprite* useIce2 = nullptr;                         // the ice pack on spot 3
    engine::Sprite* useShower = nullptr;                       // the shower head that hangs from the finger
    engine::Sprite* hintSprite = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::ParticleSystem* toolCompleteParticle = nullptr;  // the burst that landed last; others play out
    engine::ParticleSystem* flameParticle = nullptr;         // the shower's water
    int loopSoundOn = 0;  // 1 while "nepkin_move.mp3" or "sparysound.mp3" loops
    engine::SoundId loopSoundId = 0;
    engine::ParticleSystem* levelCompleteParticle = nullptr;
    stage::RubClock rubClock;  // how long each move of the cotton, plucker or shower rubs

    static std::unique_ptr<Level_1> create();
    // The name of its scene, in traces and in the browser's packs of files.
    static constexpr const char* kSceneName = "Level_1";
    static constexpr TailorScaling kTailorScaling = TailorScaling::Uniform;
    static std::unique_ptr<engine::Scene> createScene();

    ~Level_1() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchMoved(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchEnded(engine::Touch* touch, engine::TouchEvent* event) override;

    void button_Action(float);
    void panel_ToolAction(float);
    void ToolEnabled(float);
    void completesound(float);
    void levelcomplete(float);
    void TapSound();
    void replaceScreen(float);
    void replaceLevelScreen(float);

private:
    void addSpotTargets();
    void addToolsInUse();
    void moveInjection(const engine::Touch* touch);
    void moveIce(const engine::Touch* touch);
    void moveCotton(const engine::Touch* touch, int rubbedFrames);
    void movePlucker(const engine::Touch* touch, int rubbedFrames);
    void moveShower(const engine::Touch* touch, int rubbedFrames);
    void iceSpot(const stage::Treated& treated, engine::Sprite* icePack);
    void showerSpot(const stage::Treated& treated, int rubbedFrames);
    void startLoopSound(const char* file);
    void stopLoopSound();
};

static_assert(stage::isSpotStage<Level_1>());
