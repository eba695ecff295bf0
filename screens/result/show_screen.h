// show_screen.h - the result screen: the clean leg, and share, level and
// home buttons.
//
// The treated leg on the play-area background. Share hands the game's name,
// its store-page link and its poster to the sharing bridge, on every tap;
// while the bridge has sharing locked, a padlock covers the share button
// (share_lock_sign.h). Level leads to the leg selection for another leg,
// home to the home screen.
#pragma once

#include <memory>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "screens/common/screen.h"
#include "screens/common/tailor_button.h"

// Names fixed as the game spells them, mixed styles included: TapSound,
// button_Action, replaceScreen, replaceHomeScreen. Other code and the tests
// know them by these names: do not correct them.
class ShowScreen : public Screen {
public:
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* tailorButton = nullptr;
    engine::Sprite* legSprite = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* shareButton = nullptr;
    engine::Sprite* shareLock = nullptr;  // over shareButton while sharing is locked

    static std::unique_ptr<ShowScreen> create();
    // The name of its scene, in traces and in the browser's packs of files.
    static constexpr const char* kSceneName = "ShowScreen";
    static constexpr TailorScaling kTailorScaling = TailorScaling::WidthOnlyMean;
    static std::unique_ptr<engine::Scene> createScene();

    ~ShowScreen() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchMoved(engine::Touch* touch, engine::TouchEvent* event) override;
    void onTouchEnded(engine::Touch* touch, engine::TouchEvent* event) override;

    void TapSound();
    void button_Action(float);
    void replaceScreen(float);
    void replaceHomeScreen(float);

private:
    void share();
    bool refreshShareLock();
};
