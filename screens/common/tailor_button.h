// tailor_button.h - the tailor button that every screen keeps just outside
// the visible area: it clicks and bounces when touched and pulses from the
// screen's button_Action, and leads nowhere.
#pragma once

#include "screens/common/screen.h"

enum class TailorScaling {
    Uniform,        // uniform 1
    WidthOnlyMean,  // scale x set to the mean ratio, scale y left at 1
};

// Makes the screen's tailorButton from "game_tailor.png" at design (x, y).
engine::Sprite* addTailorButton(Screen* screen, TailorScaling scaling, float x, float y);

// The scale it rests at, which its bounce and pulse are factors of (screen.h).
engine::Vec2 tailorBase(const Screen* screen, TailorScaling scaling);

// The endless pulse of button_Action: high, low, high, low, high, 0.2 s
// each, then a 1 s pause.
engine::ActionPtr tailorPulse(const Screen* screen, TailorScaling scaling, double high, double low);

// A touch on it: the screen's click, then 0.95 in 0.2 s and back to 1 in
// 0.2 s. S::kTailorScaling is how the screen scales it.
template <class S>
void tapTailorButton(S* screen) {
    const engine::Vec2 base = tailorBase(screen, S::kTailorScaling);
    screen->TapSound();
    screen->tailorButton->runAction(
        engine::sequence(Screen::scaleToBase(0.2, 0.95, base), Screen::scaleToBase(0.2, 1, base)));
}
