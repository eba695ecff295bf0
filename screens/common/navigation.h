// navigation.h - leaving a screen: the button press, and the scene change.
#pragma once

#include <memory>

#include "bridge/ads_share_bridge.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/transition.h"

// The screen's click; for a stage's next button also a full-screen
// advertisement; the button's press animation; and the navigation method
// once after 0.3 s. There is no guard: a second press repeats the click
// and the animation and leaves the one pending navigation in place.
template <class S>
void pressNavigationButton(S* screen, engine::Sprite* button, void (S::*navigate)(float),
                           bool showsFullScreenAd = false) {
    screen->TapSound();
    if (showsFullScreenAd) bridge::current().showFullScreenAd();
    button->runAction(screen->pressAnimation());
    screen->scheduleOnce(navigate, 0.3f);
}

using TransitionMaker = std::unique_ptr<engine::TransitionScene> (*)(double, std::unique_ptr<engine::Scene>);

// Replaces the running scene with a fresh Target screen through the
// transition. When two navigations fall due in one frame the first wins,
// and the later one builds nothing: no screen is made, so it neither asks
// the bridge for anything nor writes the store. Where the Target's files
// are still on their way (the browser), the game waits for them first
// (engine/director.h).
template <class Target>
void navigateTo(TransitionMaker transition, double seconds) {
    engine::Director::current()->replaceScene(Target::kSceneName,
                                              [=] { return transition(seconds, Target::createScene()); });
}
