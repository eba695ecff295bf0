// touch.h - fingers on the screen and the listeners that receive them.
//
// A mouse and real multi-touch both arrive as touches; each finger is a
// Touch with its own id for as long as it is down. A one-by-one listener
// gets every touch on its own: began, then moved and ended for the touches
// whose began it claimed by returning true. A swallowing listener that claims
// a touch keeps it from the listeners below it.
#pragma once

#include <functional>
#include <memory>

#include "engine/geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int id() const { return id_; }
    // In points, in the screen's space (origin bottom-left).
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }

    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

// Handed to touch handlers beside the touch; says which phase is delivered.
struct TouchEvent {
    TouchPhase phase;
};

class TouchListener {
public:
    static std::unique_ptr<TouchListener> create() { return std::make_unique<TouchListener>(); }

    std::function<bool(Touch*, TouchEvent*)> onTouchBegan;
    std::function<void(Touch*, TouchEvent*)> onTouchMoved;
    std::function<void(Touch*, TouchEvent*)> onTouchEnded;
    std::function<void(Touch*, TouchEvent*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool swallowsTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

}  // namespace engine
