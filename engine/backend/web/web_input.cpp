#include "engine/backend/web/web_input.h"

#include <emscripten/html5.h>

#include "engine/backend/web/letterbox.h"

namespace engine {

namespace {

constexpr unsigned short kLeftButton = 0;

TouchPhase touchPhase(int eventType) {
    switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            return TouchPhase::Began;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            return TouchPhase::Moved;
        default:
            return TouchPhase::Ended;  // touchend, and touchcancel (see the header)
    }
}

// Returning true keeps the browser from scrolling, zooming or making mouse
// events of the touch.
EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* event, void* input) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged) continue;
        static_cast<WebInput*>(input)->touch(touchPhase(eventType), point.identifier, point.targetX,
                                             point.targetY);
    }
    return EM_TRUE;
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void* input) {
    const TouchPhase phase = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN   ? TouchPhase::Began
                             : eventType == EMSCRIPTEN_EVENT_MOUSEMOVE ? TouchPhase::Moved
                                                                       : TouchPhase::Ended;
    static_cast<WebInput*>(input)->mouse(phase, event->clientX, event->clientY, event->targetX,
                                         event->targetY, event->button);
    // Only the press is the canvas's own; moves and releases are the
    // window's, and the page's other elements may want them too.
    return eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

// Points the page's touch and mouse events at `input`, or with null takes
// them away. Touches come from the canvas; the mouse moves and lifts are
// heard from the whole window, so a drag that leaves the canvas still ends.
void routePageEvents(const char* canvas, WebInput* input) {
    const auto touch = input != nullptr ? onTouch : nullptr;
    const auto mouse = input != nullptr ? onMouse : nullptr;
    emscripten_set_touchstart_callback(canvas, input, EM_FALSE, touch);
    emscripten_set_touchmove_callback(canvas, input, EM_FALSE, touch);
    emscripten_set_touchend_callback(canvas, input, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(canvas, input, EM_FALSE, touch);
    emscripten_set_mousedown_callback(canvas, input, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_FALSE, mouse);
}

}  // namespace

WebInput::WebInput(std::string canvasSelector, Size visible, TouchSink sink)
    : canvasSelector_(std::move(canvasSelector)), visible_(visible), sink_(std::move(sink)) {
    routePageEvents(canvasSelector_.c_str(), this);
}

WebInput::~WebInput() { routePageEvents(canvasSelector_.c_str(), nullptr); }

void WebInput::touch(TouchPhase phase, long identifier, long cssX, long cssY) {
    const int finger = phase == TouchPhase::Began ? fingers_.press(identifier) : fingers_.find(identifier);
    if (finger < 0) return;
    if (phase == TouchPhase::Ended) fingers_.lift(identifier);
    sink_(phase, finger, toPoints(static_cast<double>(cssX), static_cast<double>(cssY)));
}

void WebInput::mouse(TouchPhase phase, long clientX, long clientY, long canvasX, long canvasY, int button) {
    if (phase == TouchPhase::Began) {
        if (button != kLeftButton) return;
        mouseDown_ = true;
        canvasOrigin_ = Vec2(static_cast<float>(clientX - canvasX), static_cast<float>(clientY - canvasY));
    } else if (!mouseDown_ || (phase == TouchPhase::Ended && button != kLeftButton)) {
        return;
    }
    if (phase == TouchPhase::Ended) mouseDown_ = false;
    sink_(phase, kMouseFinger,
          toPoints(static_cast<double>(clientX) - canvasOrigin_.x,
                   static_cast<double>(clientY) - canvasOrigin_.y));
}

Vec2 WebInput::toPoints(double cssX, double cssY) const {
    // The renderer fits the letterbox in the canvas's device pixels; the
    // same fit, from the same sizes, places the touch.
    double cssWidth = 0, cssHeight = 0;
    int pixelWidth = 0, pixelHeight = 0;
    emscripten_get_element_css_size(canvasSelector_.c_str(), &cssWidth, &cssHeight);
    emscripten_get_canvas_element_size(canvasSelector_.c_str(), &pixelWidth, &pixelHeight);
    if (cssWidth <= 0 || cssHeight <= 0) return {};
    const Letterbox box = fitLetterbox(pixelWidth, pixelHeight, visible_);
    return box.toPoints(Vec2(static_cast<float>(cssX * pixelWidth / cssWidth),
                             static_cast<float>(cssY * pixelHeight / cssHeight)));
}

}  // namespace engine
