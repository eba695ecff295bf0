// touch_dispatcher.h - delivers touches to listeners in scene-graph order.
//
// A listener belongs to a node and hears touches only while that node is in
// the scene being dispatched to. Listeners of nodes drawn later (on top) hear
// a touch first. The dispatcher keeps the fingers that are down, so a touch
// keeps its id and start point from began to ended.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/touch.h"

namespace engine {

class Node;

class TouchDispatcher {
public:
    // Scene-graph priority: the owner's place in the drawing order decides.
    void addListener(std::unique_ptr<TouchListener> listener, Node* owner);
    void removeListenersOf(const Node* owner);
    std::size_t listenerCount() const { return listeners_.size(); }

    // Delivers one finger's event to the listeners under root; a null root
    // delivers nothing but still follows the finger.
    void dispatch(TouchPhase phase, int id, Vec2 location, Node* root);

private:
    struct Registered {
        std::unique_ptr<TouchListener> listener;
        Node* owner;
        std::set<int> claimed;  // ids of the touches this listener claimed
        bool removed;
    };
    std::vector<Registered*> listenersInTouchOrder(Node* root);
    void compact();

    std::vector<std::unique_ptr<Registered>> listeners_;
    std::map<int, Touch> touches_;
    bool dispatching_ = false;
};

}  // namespace engine
