// action_manager.h - owns and steps the running actions of all nodes.
//
// Actions are stepped in the order they were started, so when two actions
// set the same property the later one prevails. An action waits while its
// target is not running, and is dropped when it is done, when its target
// stops all its actions, or when the target is destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/action.h"

namespace engine {

class ActionManager {
public:
    // Starts the action on target and takes it over.
    Action* add(std::unique_ptr<Action> action, Node* target);
    void removeAll(const Node* target);
    std::size_t count(const Node* target) const;
    std::size_t count() const;

    // Steps every action of a running target by dt. Actions started during
    // this call take their first step on the next one.
    void update(double dt);

private:
    void compact();

    struct Running {
        Node* target;
        std::unique_ptr<Action> action;
        bool removed;
    };
    std::vector<Running> running_;
    std::size_t removed_ = 0;  // entries marked removed and not yet erased
    bool updating_ = false;
};

}  // namespace engine
