// navigation.h - the press of a button that leaves the screen.
#pragma once

#include "bridge/ads_share_bridge.h"
#include "engine/sprite.h"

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
