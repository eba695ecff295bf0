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

class Level_2 : public Screen {
public:
    int thirdToolTouchEnabled;  // 1 when tool 3 may be picked; 0 for 2 s after each of its sprays
    int threadStep;             // stitches made with the thread, 0 to 2
    engine::Sprite* backgroundSprite;
    engine::Sprite* legSprite;
    engine::Sprite* dustLegSprite;
    engine::Sprite* levelButton;
    engine::Sprite* tailorButton;
    engine::Sprite* legDust[16];    // 1 to 15; 1 to 7 stand far off to the right
    engine::Sprite* spotTarget[9];  // 1 to 8, invisible; target k lies over spot k + 7
    engine::Sprite* tipProbe;
    int toolNo;
    engine::Sprite* toolSprite[6];  // 1 to 5, tool k a child of tray k
    engine::Sprite* tray[6];
    bool toolDrag[6];
    int FirstCount;   // spots dabbed with the tube, 0 to 2
    int SecondCount;  // spots treated with tool 2, 0 to 2
    int ThirdCount;   // spots sprayed with tool 3, 0 to 3
    int ThreadCount;  // 0 allows the first stitch, 1 the second, 2 when both are made
    engine::Sprite* useTube;    // the tube in the hand
    engine::Sprite* takeTube1;  // the tube's dab on spot 8
    engine::Sprite* takeTube2;  // the tube's dab on spot 9
    engine::Sprite* useTap;     // the covering that grows down over the wound
    engine::Sprite* hintSprite;
    engine::Sprite* nextButton;
    engine::ParticleSystem* toolCompleteParticle;
    engine::ParticleSystem* spreeParticle;  // the latest spray, on tool 3
    engine::ParticleSystem* levelCompleteParticle;

    static std::unique_ptr<Level_2> create();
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
    void dab(int target, engine::Sprite* dabSprite, double dabScale, engine::Vec2 burst);
    void dropSpot(int target, engine::Vec2 bottom, engine::Vec2 burst);
    void spraySpot(int target, engine::Vec2 toolBeside, engine::Vec2 burst);
    void stitch(engine::Vec2 toolAt, engine::Vec2 toolTo);
};
