#include "engine/action_manager.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

Action* ActionManager::add(std::unique_ptr<Action> action, Node* target) {
    Action* raw = action.get();
    raw->start(target);
    running_.push_back({target, std::move(action), false});
    return raw;
}

void ActionManager::removeAll(const Node* target) {
    for (Running& r : running_) {
        if (r.target != target || r.removed) continue;
        r.removed = true;
        ++removed_;
    }
    if (!updating_) compact();
}

std::size_t ActionManager::count(const Node* target) const {
    return std::count_if(running_.begin(), running_.end(),
                         [&](const Running& r) { return !r.removed && r.target == target; });
}

std::size_t ActionManager::count() const {
    return std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.removed; });
}

void ActionManager::update(double dt) {
    updating_ = true;
    // An action's step may start or stop actions (a callback does), which
    // appends to or marks running_: loop by index over what was there.
    const std::size_t runningNow = running_.size();
    for (std::size_t i = 0; i < runningNow; ++i) {
        if (running_[i].removed || !running_[i].target->isRunning()) continue;
        Action* action = running_[i].action.get();
        action->step(dt);
        if (action->isDone() && !running_[i].removed) {
            running_[i].removed = true;
            ++removed_;
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (removed_ == 0) return;
    removed_ = 0;
    running_.erase(
        std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return r.removed; }),
        running_.end());
}

}  // namespace engine
