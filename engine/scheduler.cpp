#include "engine/scheduler.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

namespace {
// Delays are sums of 1/60 s frames; a call due at 0.3 s must not slip a
// frame because eighteen frames add up to 0.29999999.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void Scheduler::scheduleOnce(Node* target, const CallKey& key, float delay, Call call) {
    if (isScheduled(target, key)) return;
    pending_.push_back({target, key, delay, delay, std::move(call), false});
}

bool Scheduler::isScheduled(const Node* target, const CallKey& key) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& p) { return !p.cancelled && p.target == target && p.key == key; });
}

void Scheduler::cancelAll(const Node* target) {
    for (Pending& p : pending_)
        if (p.target == target) p.cancelled = true;
    if (ticking_ == 0) compact();
}

void Scheduler::compact() {
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.cancelled; }),
        pending_.end());
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const FrameUpdate& u) { return u.removed; }),
        updates_.end());
}

std::size_t Scheduler::pendingCount() const {
    return std::count_if(pending_.begin(), pending_.end(), [](const Pending& p) { return !p.cancelled; });
}

void Scheduler::addFrameUpdate(Node* target, std::function<void(float)> update) {
    removeFrameUpdate(target);
    updates_.push_back({target, std::move(update), false});
}

void Scheduler::removeFrameUpdate(const Node* target) {
    for (FrameUpdate& u : updates_)
        if (u.target == target) u.removed = true;
    if (ticking_ == 0) compact();
}

void Scheduler::tick(double dt) {
    ++ticking_;
    // Index loops: a fired call may schedule or cancel, which appends to or
    // marks these vectors; entries appended now wait for the next tick.
    const std::size_t pendingNow = pending_.size();
    for (std::size_t i = 0; i < pendingNow; ++i) {
        if (pending_[i].cancelled || !pending_[i].target->isRunning()) continue;
        pending_[i].remaining -= dt;
        if (pending_[i].remaining > kTimeTolerance) continue;
        pending_[i].cancelled = true;
        const float delay = pending_[i].delay;
        Call call = std::move(pending_[i].call);
        call(delay);
    }
    const std::size_t updatesNow = updates_.size();
    for (std::size_t i = 0; i < updatesNow; ++i) {
        if (updates_[i].removed || !updates_[i].target->isRunning()) continue;
        auto update = updates_[i].update;  // the update may replace itself
        update(static_cast<float>(dt));
    }
    if (--ticking_ == 0) compact();
}

}  // namespace engine
