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

// A touch on it: the screen's click, then uniform 0.95 in 0.2 s and back to
// uniform 1 in 0.2 s.
template <class S>
void tapTailorButton(S* screen) {
    screen->TapSound();
    screen->tailorButton->runAction(
        engine::sequence(screen->uniformTo(0.2, 0.95), screen->uniformTo(0.2, 1)));
}
