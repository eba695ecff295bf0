#include "engine/touch_dispatcher.h"

#include <algorithm>
#include <functional>

#include "engine/node.h"

namespace engine {

void TouchDispatcher::addListener(std::unique_ptr<TouchListener> listener, Node* owner) {
    listeners_.push_back(std::make_unique<Registered>(Registered{std::move(listener), owner, {}, false}));
}

void TouchDispatcher::removeListenersOf(const Node* owner) {
    for (auto& r : listeners_)
        if (r->owner == owner) r->removed = true;
    if (!dispatching_) compact();
}

void TouchDispatcher::compact() {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const std::unique_ptr<Registered>& r) { return r->removed; }),
                     listeners_.end());
}

std::vector<TouchDispatcher::Registered*> TouchDispatcher::listenersInTouchOrder(Node* root) {
    std::vector<Registered*> ordered;
    if (root == nullptr) return ordered;
    // Walk the tree in drawing order (negative z before the parent), then
    // reverse: what is drawn last is on top and hears the touch first.
    std::function<void(Node*)> walk = [&](Node* node) {
        const std::vector<Node*> children = node->children();
        auto child = children.begin();
        for (; child != children.end() && (*child)->localZOrder() < 0; ++child) walk(*child);
        for (auto& r : listeners_)
            if (r->owner == node && !r->removed) ordered.push_back(r.get());
        for (; child != children.end(); ++child) walk(*child);
    };
    walk(root);
    std::reverse(ordered.begin(), ordered.end());
    return ordered;
}

void TouchDispatcher::dispatch(TouchPhase phase, int id, Vec2 location, Node* root) {
    auto found = touches_.find(id);
    if (phase == TouchPhase::Began) {
        // A finger that went down twice without going up starts afresh.
        if (found != touches_.end()) touches_.erase(found);
        found = touches_.emplace(id, Touch(id, location)).first;
    } else {
        if (found == touches_.end()) return;
        found->second.moveTo(location);
    }
    Touch touch = found->second;
    const bool fingerLifts = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (fingerLifts) touches_.erase(found);
    // Claims last from began to the finger lifting, whoever heard the event.
    if (phase == TouchPhase::Began)
        for (auto& r : listeners_) r->claimed.erase(id);

    dispatching_ = true;
    TouchEvent event{phase};
    for (Registered* r : listenersInTouchOrder(root)) {
        if (r->removed) continue;
        TouchListener& l = *r->listener;
        if (phase == TouchPhase::Began) {
            const bool claimed = l.onTouchBegan && l.onTouchBegan(&touch, &event);
            if (!claimed) continue;
            r->claimed.insert(id);
            if (l.swallowsTouches()) break;
            continue;
        }
        if (r->claimed.count(id) == 0) continue;
        if (phase == TouchPhase::Moved && l.onTouchMoved) l.onTouchMoved(&touch, &event);
        if (phase == TouchPhase::Ended && l.onTouchEnded) l.onTouchEnded(&touch, &event);
        if (phase == TouchPhase::Cancelled && l.onTouchCancelled) l.onTouchCancelled(&touch, &event);
        if (l.swallowsTouches()) break;
    }
    if (fingerLifts)
        for (auto& r : listeners_) r->claimed.erase(id);
    dispatching_ = false;
    compact();
}

}  // namespace engine
