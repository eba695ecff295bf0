// gate_overlay.h - the parental gate drawn over the game.
//
// The question appears on top of the running scene: the game dimmed, a card
// with a padlock, the sum "7+5=?" and three answer buttons, and a close
// button at the card's corner. While it is up it takes every touch, so the
// game under it hears none. A touch on an answer gives that answer's index;
// the close button or a touch beside the card gives -1. Either way the card
// goes away at once. It is drawn by the game itself, so it looks the same
// and works the same in every window, with or without the desktop's own
// dialogs.
#pragma once

#include <functional>

#include "bridge/parental_gate.h"

namespace bridge {

// An AskQuestion for the running game; without a running scene the
// question cannot be shown and is answered -1 at once.
void askOnScreen(const GateQuestion& question, std::function<void(int chosen)> answered);

}  // namespace bridge
