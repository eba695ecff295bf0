// level_2.h - stage 2 of the treatment: spots and stitches.
//
// The leg stands in the middle with the spots stage 1 left, 8 to 15. Five
// tools come one after another: the tube dabs spots 8 and 9 away, tool 2
// works spots 10 and 11 until they drop off, tool 3 sprays spots 12, 13 and
// 14 until they shrink away (after each spray it rests 2 s), the thread
// makes two stitches in the wound, spot 15, and tool 5 covers it; then the
// next button comes in and the stage celebrates.
#pragma once

#include <memory>

#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "screens/common/screen.h"
#include "screens/common/tailor_button.h"
#include "screens/stages/stage_members.h"
#include "screens/stages/tool_table.h"

// Names fixed as the game spells them, odd ones included: touchEanabeld,
// FirstCount, SecondCount, ThirdCount, ThreadCount, spreeParticle,
// "spreeParticle.plist", ToolEnabled, levelcomplete, completesound,
// secondChangeImage, panel_ToolAction, button_Action, TapSound. Other code,
// the tests and the assets know them by these names: do not correct them.
class Level_2 : public Screen {
public:
    int thirdToolTouchEnabled = 0;  // 1 when tool 3 may be picked; 0 for 2 s after each of its sprays
    int threadStep = 0;             // stitches made with the thread, 0 to 2
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* legSprite = nullptr;
    engine::Sprite* dustLegSprite = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* tailorButton = nullptr;
    engine::Sprite* legDust[16] = {};  // 1 to 15; 1 to 7 stand far off to the right
    engine::Sprite* spotTarget[1 + stage::level2::kTargetCount] =
        {};  // 1 to 8, invisible; target k lies over spot k + 7
    engine::Sprite* tipProbe = nullptr;
    int toolNo = 0;
    engine::Sprite* toolSprite[1 + stage::level2::kToolCount] = {};  // 1 to 5, tool k a child of tray k
    engine::Sprite* tray[1 + stage::level2::kToolCount] = {};
    bool toolDrag[1 + stage::level2::kToolCount] = {};
    int FirstCount = 0;                   // spots dabbed with the tube, 0 to 2
    int SecondCount = 0;                  // spots treated with tool 2, 0 to 2
    int ThirdCount = 0;                   // spots sprayed with tool 3, 0 to 3
    int ThreadCount = 0;                  // 0 allows the first stitch, 1 the second, 2 when both are made
    engine::Sprite* useTube = nullptr;    // the tube in the hand
    engine::Sprite* takeTube1 = nullptr;  // the tube's dab on spot 8
    engine::Sprite* takeTube2 = nullptr;  // the tube's dab on spot 9
    engine::Sprite* useTap = nullptr;     // the covering that grows down over the wound
    engine::Sprite* hintSprite = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::ParticleSystem* toolCompleteParticle = nullptr;  // the burst that landed last; others play out
    engine::ParticleSystem* spreeParticle = nullptr;         // the latest spray, on tool 3
    engine::ParticleSystem* levelCompleteParticle = nullptr;

    static std::unique_ptr<Level_2> create();
    // The name of its scene, in traces and in the browser's packs of files.
    static constexpr const char* kSceneName = "Level_2";
    static constexpr TailorScaling kTailorScaling = TailorScaling::Uniform;
    static std::unique_ptr<engine::Scene> createScene();

    ~Level_2() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchMoved(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchEnded(engine::Touch* touch, engine::TouchEvent* event) override;

    void button_Action(float);
    void panel_ToolAction(float);
    void ToolEnabled(float);
    void completesound(float);
    void levelcomplete(float);
    void secondToolDone(float);
    void thirdToolComplete(float);
    void touchEanabeld(float);
    void secondChangeImage(float);
    void TapSound();
    void replaceScreen(float);
    void replaceLevelScreen(float);

private:
    void addSpotTargets();
    void addOwnSprites();
    void moveTube(const engine::Touch* touch);
    void moveSecondTool(const engine::Touch* touch);
    void moveThirdTool(const engine::Touch* touch);
    void moveThread(const engine::Touch* touch);
    void moveCovering(const engine::Touch* touch);
    void dab(const stage::Treated& treated, engine::Sprite* dabSprite, double dabScale);
    void dropSpot(const stage::Treated& treated, engine::Vec2 bottom);
    void spraySpot(const stage::Treated& treated, engine::Vec2 toolBeside);
    void stitch(engine::Vec2 toolAt, engine::Vec2 toolTo);
};

static_assert(stage::isSpotStage<Level_2>());
