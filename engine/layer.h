// layer.h - a full-screen node that a screen derives from.
//
// A layer covers the visible area and its origin is the bottom-left corner
// of the screen whatever its anchor, so its space is the screen's space.
// Derived screens do their building in init(), which must call Layer::init()
// first and give up (return false) if it fails. The touch handlers are what
// a layer's touch listener is usually bound to (touch.h); by default they
// claim nothing and do nothing.
#pragma once

#include <memory>

#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create();

    // Sizes the layer to the visible area. Always succeeds here; screens
    // still honour the false path, which a failing base would take.
    virtual bool init();
    const char* className() const override { return "Layer"; }

    virtual bool onTouchBegan(Touch* touch, TouchEvent* event);
    virtual void onTouchMoved(Touch* touch, TouchEvent* event);
    virtual void onTouchEnded(Touch* touch, TouchEvent* event);
};

}  // namespace engine
