#include "engine/layer.h"

#include "engine/director.h"

namespace engine {

Layer::Layer() { setIgnoresAnchorForPosition(true); }

std::unique_ptr<Layer> Layer::create() {
    auto layer = std::make_unique<Layer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Layer::init() {
    setContentSize(Director::current()->visibleSize());
    return true;
}

bool Layer::onTouchBegan(Touch*, TouchEvent*) { return false; }

void Layer::onTouchMoved(Touch*, TouchEvent*) {}

void Layer::onTouchEnded(Touch*, TouchEvent*) {}

}  // namespace engine
