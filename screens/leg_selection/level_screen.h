// level_screen.h - the leg selection screen.
//
// Four leg buttons slide in and rock; the first one touched sets LegNo and
// opens stage 1, and the home button goes back home. Every creation asks
// for a full-screen advertisement. All four legs are always open to choose.
#pragma once

#include <memory>

#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "screens/common/screen.h"
#include "screens/common/tailor_button.h"

// Names fixed as the game spells them, mixed styles included: TapSound,
// button_Action, replaceScreen, replaceHomeScreen,
// "levelselectparticle.plist". Other code and the tests know them by these
// names: do not correct them.
class LevelScreen : public Screen {
public:
    int legChosen = 0;  // 1 once a leg button has been accepted
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* headingSprite = nullptr;
    engine::Sprite* legButton[5] = {};  // 1 to 4; button k shows leg k
    engine::Sprite* rightMark[5] = {};  // 1 to 4; on leg button k, invisible until that leg is chosen
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* tailorButton = nullptr;
    engine::ParticleSystem* selectParticle = nullptr;  // made when a leg is chosen

    static std::unique_ptr<LevelScreen> create();
    // The name of its scene, in traces and in the browser's packs of files.
    static constexpr const char* kSceneName = "LevelScreen";
    static constexpr TailorScaling kTailorScaling = TailorScaling::WidthOnlyMean;
    static std::unique_ptr<engine::Scene> createScene();

    ~LevelScreen() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchMoved(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchEnded(engine::Touch* touch, engine::TouchEvent* event) override;

    void TapSound();
    void button_Action(float);
    void replaceScreen(float);
    void replaceHomeScreen(float);

private:
    void createLegButtons();
    void slideLegButtonsIn();
    void chooseLeg(int k);
};
