#include "screens/common/screen.h"

#include <algorithm>

#include "engine/design_space.h"
#include "engine/director.h"
#include "engine/log.h"

using namespace engine;

void Screen::computeScaleRatios() {
    const Size visible = Director::current()->visibleSize();
    SCALE_RATIO_X = visible.width / kDesignSize.width;
    SCALE_RATIO_Y = visible.height / kDesignSize.height;
}

Vec2 Screen::design(float x, float y) const { return {x * SCALE_RATIO_X, y * SCALE_RATIO_Y}; }

namespace {

// A centre on one axis of the design space, 0 to side, moved in so that a
// box of halfHere either way reaches past the ends no further than one of
// designHalf reaches from the centre itself.
double keptInside(double centre, double designHalf, double halfHere, double side) {
    const double lowReach = std::max(0.0, designHalf - centre);
    const double highReach = std::max(0.0, centre + designHalf - side);
    if (halfHere - centre > lowReach) return halfHere - lowReach;
    if (centre + halfHere - side > highReach) return side + highReach - halfHere;
    return centre;
}

}  // namespace

Vec2 Screen::buttonPlace(const Node* button, float x, float y, double largest) const {
    const Size size = button->contentSize();
    const double across = size.width * largest / 2, up = size.height * largest / 2;
    const double mean = meanRatio();
    return design(static_cast<float>(keptInside(x, across, across * mean / SCALE_RATIO_X, kDesignSize.width)),
                  static_cast<float>(keptInside(y, up, up * mean / SCALE_RATIO_Y, kDesignSize.height)));
}

Vec2 Screen::visibleCentre() const {
    const Size visible = Director::current()->visibleSize();
    return {visible.width / 2, visible.height / 2};
}

float Screen::meanRatio() const { return (SCALE_RATIO_X + SCALE_RATIO_Y) / 2; }

float Screen::uniform(double k) const { return static_cast<float>(k * meanRatio()); }

void Screen::setStretch(Node* node, double k) const {
    node->setScale(static_cast<float>(k * SCALE_RATIO_X), static_cast<float>(k * SCALE_RATIO_Y));
}

Vec2 Screen::uniformBase() const { return {meanRatio(), meanRatio()}; }

Vec2 Screen::stretchBase() const { return {SCALE_RATIO_X, SCALE_RATIO_Y}; }

IntervalActionPtr Screen::scaleToBase(double seconds, double k, Vec2 base) {
    return scaleTo(seconds, static_cast<float>(k * base.x), static_cast<float>(k * base.y));
}

IntervalActionPtr Screen::stretchTo(double seconds, double k) const {
    return scaleToBase(seconds, k, stretchBase());
}

IntervalActionPtr Screen::uniformTo(double seconds, double k) const {
    return scaleToBase(seconds, k, uniformBase());
}

ActionPtr Screen::pulse(double high, double low, Vec2 base) {
    return repeatForever(sequence(scaleToBase(0.2, high, base), scaleToBase(0.2, low, base),
                                  scaleToBase(0.2, high, base), scaleToBase(0.2, low, base),
                                  scaleToBase(0.2, high, base), delay(1.0)));
}

ActionPtr Screen::pressAnimation() const { return sequence(uniformTo(0.1, 0.8), uniformTo(0.1, 1.0)); }

void Screen::logTouchPoint(const Touch* touch) {
    const Vec2 location = touch->location();
    log("Point(SCALE_RATIO_X*%3.0f,SCALE_RATIO_Y*%3.0f)", static_cast<double>(location.x),
        static_cast<double>(location.y));
}

bool Screen::hits(const Node* control, const Touch* touch) {
    return control->boundingBox().containsPoint(touch->location());
}

Sprite* Screen::addSprite(const std::string& member, const std::string& picture, Node* parent, int z) {
    auto sprite = Sprite::create(picture);
    sprite->setName(member);
    return (parent ? parent : this)->addChild(std::move(sprite), z);
}

void Screen::registerTouchListener() {
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, TouchEvent* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, TouchEvent* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, TouchEvent* event) { onTouchEnded(touch, event); };
    Director::current()->touchDispatcher().addListener(std::move(listener), this);
}
