// rubbing.h - how a rubbing tool wears a spot away.
//
// A rub goes by the time the finger spends rubbing, not by the moves the
// screen reports: a touchscreen reports one move a frame of its own, so
// counting moves would make a spot take twice as long on a 30 Hz tablet
// and half as long on a 120 Hz one. A rub lowers the spot's opacity by the
// tool's step for every 1/60 s of game time over which the finger moved on
// it, so that one move a frame at 60 Hz wears it exactly a step a move.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/sprite.h"
#include "screens/stages/tool_table.h"

namespace stage {

// The frames of 1/60 s that each move of a held tool rubs for: its share
// of game time since the touch's last move. The first move of a touch has
// no last move and rubs for one frame.
class RubClock {
public:
    static constexpr double kFrame = 1.0 / 60;
    // A finger that rested and then moves on rubs for no longer than this:
    // resting is not rubbing. A 15 Hz screen, or a game catching up after a
    // stall, still rubs at full speed.
    static constexpr int kMostFramesAMove = 4;

    // A finger went down: its first move rubs for one frame.
    void touchBegan() { lastMove_ = -1; }

    // The whole frames that a move at game time `now` rubs for; the part of
    // a frame left over is kept for the next move, so that moves coming
    // faster than the game's frames add up to the same time.
    int framesOfMove(double now) {
        const double share = lastMove_ < 0 ? kFrame : now - lastMove_;
        lastMove_ = now;
        owed_ = std::min(owed_ + share / kFrame, static_cast<double>(kMostFramesAMove));
        // Game time goes in whole frames, which a share of it must give back
        // whole despite rounding.
        const double whole = std::floor(owed_ + 1e-6);
        owed_ = std::max(owed_ - whole, 0.0);
        return static_cast<int>(whole);
    }

private:
    double lastMove_ = -1;  // game time of the touch's last move; -1 = none yet
    double owed_ = 0;       // frames rubbed not yet worn off the spot
};

// A rubbing tool's move over its spot, rubbing for `frames` frames: a spot
// at the tool's opacity floor or under is finished, else it loses the
// tool's step for every frame, never going below 0 (a step that does not
// divide the opacity still ends the spot). Returns whether this move
// finishes the spot.
inline bool rubFinishes(engine::Sprite* spot, const Tool& tool, int frames) {
    const int opacity = spot->opacity();
    if (opacity <= tool.opacityFloor) return true;
    spot->setOpacity(static_cast<std::uint8_t>(std::max(opacity - tool.opacityStep * frames, 0)));
    return false;
}

}  // namespace stage
