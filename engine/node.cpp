#include "engine/node.h"

#include <algorithm>

#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/touch_dispatcher.h"

namespace engine {

Node::Node() = default;

Node::~Node() {
    // Children go first, so that nothing below refers to a dead parent.
    children_.clear();
    if (Director* director = Director::current()) {
        director->scheduler().cancelAll(this);
        director->scheduler().removeFrameUpdate(this);
        director->actionManager().removeAll(this);
        director->touchDispatcher().removeListenersOf(this);
    }
}

std::unique_ptr<Node> Node::create() { return std::make_unique<Node>(); }

Scheduler& Node::scheduler() { return Director::current()->scheduler(); }

void Node::attachChild(std::unique_ptr<Node> child, int zOrder) {
    Node* raw = child.get();
    raw->parent_ = this;
    raw->zOrder_ = zOrder;
    // Kept sorted by z, then arrival, which is the drawing order.
    const auto place = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                        [](int z, const Child& c) { return z < c.zOrder; });
    children_.insert(place, Child{std::move(child), zOrder, nextArrival_++});
    if (running_) raw->onEnter();
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> list;
    list.reserve(children_.size());
    for (const Child& c : children_) list.push_back(c.node.get());
    return list;
}

AffineTransform Node::nodeToParentTransform() const {
    const Vec2 anchorInPoints =
        ignoresAnchor_ ? Vec2() : Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    return AffineTransform::translation(position_) * AffineTransform::rotation(rotation_) *
           AffineTransform::scaling(scaleX_, scaleY_) * AffineTransform::translation(Vec2() - anchorInPoints);
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform transform = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_)
        transform = p->nodeToParentTransform() * transform;
    return transform;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Action* Node::runAction(std::unique_ptr<Action> action) {
    return Director::current()->actionManager().add(std::move(action), this);
}

void Node::stopAllActions() { Director::current()->actionManager().removeAll(this); }

std::size_t Node::numberOfRunningActions() const { return Director::current()->actionManager().count(this); }

bool Node::isScheduled(const CallKey& key) const { return scheduler().isScheduled(this, key); }

void Node::onEnter() {
    running_ = true;
    for (const Child& c : children_) c.node->onEnter();
}

void Node::onExit() {
    for (const Child& c : children_) c.node->onExit();
    running_ = false;
    scheduler().cancelAll(this);
}

void Node::visit(DrawList& drawList, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    auto child = children_.begin();
    for (; child != children_.end() && child->zOrder < 0; ++child) child->node->visit(drawList, toWorld);
    draw(drawList, toWorld);
    for (; child != children_.end(); ++child) child->node->visit(drawList, toWorld);
}

void Node::draw(DrawList&, const AffineTransform&) {}

}  // namespace engine
