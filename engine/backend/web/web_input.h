// web_input.h - the page's touches and mouse, as the engine's touches.
//
// Each finger on the canvas is a touch of its own, numbered 1, 2, ...
// while it is down (engine/backend/finger_numbers.h), and the mouse's left
// button is touch 0, as on the desktop. Places are the page's CSS pixels turned into
// the game's points (y up) through the letterbox (letterbox.h), so a touch
// on a bar lies outside the visible area. A mouse button pressed on the
// canvas is followed outside it until it is let go.
//
// The touches are the page's own: the browser neither scrolls, zooms nor
// makes mouse clicks of them. A touch the browser cancels (a system gesture
// takes it) ends where it was: the screens know only ended touches, and one
// that never ended would leave a tool in the hand for good.
#pragma once

#include <functional>
#include <string>

#include "engine/backend/finger_numbers.h"
#include "engine/geometry.h"
#include "engine/touch.h"

namespace engine {

class WebInput {
public:
    using TouchSink = std::function<void(TouchPhase phase, int finger, Vec2 points)>;

    // Listens on the canvas that the CSS selector names until destroyed;
    // the visible size is the game's, in points.
    WebInput(std::string canvasSelector, Size visible, TouchSink sink);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    static constexpr int kMouseFinger = 0;

    // For the callbacks of html5.h.
    void touch(TouchPhase phase, long identifier, long cssX, long cssY);
    void mouse(TouchPhase phase, long clientX, long clientY, long canvasX, long canvasY, int button);

private:
    Vec2 toPoints(double cssX, double cssY) const;

    std::string canvasSelector_;
    Size visible_;
    TouchSink sink_;
    FingerNumbers fingers_;
    bool mouseDown_ = false;
    Vec2 canvasOrigin_;  // the canvas's top-left in the window while the mouse is down
};

}  // namespace engine
