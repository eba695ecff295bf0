// actions.h - the actions a node can run, made by verb-first factories.
//
//   node->runAction(sequence(easeBackOut(moveTo(0.7f, {300, 650})),
//                            moveTo(0.2f, {300, 730})));
//   button->runAction(repeatForever(sequence(delay(2), rotateBy(0.5f, -5),
//                                            rotateBy(0.5f, 5))));
//
// Times are in seconds, angles in degrees clockwise, opacities 0-255. "To"
// actions go from the value the node has when the action starts; "by"
// actions add to it. A duration of 0 makes a jump that takes effect on the
// action's first step. When two running actions set the same property, the
// one started later is applied later in the frame and prevails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine {

using ActionPtr = std::unique_ptr<Action>;
using IntervalActionPtr = std::unique_ptr<IntervalAction>;

IntervalActionPtr delay(double seconds);
IntervalActionPtr moveTo(double seconds, Vec2 position);
IntervalActionPtr moveBy(double seconds, Vec2 offset);
IntervalActionPtr scaleTo(double seconds, float scale);
IntervalActionPtr scaleTo(double seconds, float scaleX, float scaleY);
// Turns the short way round (at most 180 degrees) to the target angle.
IntervalActionPtr rotateTo(double seconds, float degrees);
IntervalActionPtr rotateBy(double seconds, float degrees);
IntervalActionPtr fadeTo(double seconds, std::uint8_t opacity);
IntervalActionPtr fadeOut(double seconds);
// Toggles visibility `times` times on and off; ends with the visibility the
// node had when the blink started.
IntervalActionPtr blink(double seconds, int times);
IntervalActionPtr show();
IntervalActionPtr hide();
IntervalActionPtr callback(std::function<void()> function);
// Shows the pictures one after another, secondsPerFrame each (the node must
// be a Sprite); the last picture stays.
IntervalActionPtr animateFrames(std::vector<std::string> pictures, double secondsPerFrame);

IntervalActionPtr easeBackOut(IntervalActionPtr action);
IntervalActionPtr easeBackInOut(IntervalActionPtr action);

ActionPtr sequenceOf(std::vector<ActionPtr> actions);
ActionPtr spawnOf(std::vector<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);

// Runs the actions one after another.
template <class... Actions>
ActionPtr sequence(Actions&&... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<Actions>(actions)), ...);
    return sequenceOf(std::move(list));
}

// Runs the actions together; done when the longest is done.
template <class... Actions>
ActionPtr spawn(Actions&&... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<Actions>(actions)), ...);
    return spawnOf(std::move(list));
}

}  // namespace engine
