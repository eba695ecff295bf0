// action.h - the contract of a timed change applied to a node.
//
// An action is started on a target (Node::runAction does that) and then
// stepped by the action manager once a frame while the target is running.
// Composite actions (sequence, repeat) carry the time that is left over when
// one part finishes into the next part, so a chain of actions keeps exact
// time however the frames fall. See actions.h for the actions themselves.
#pragma once

#include <limits>

namespace engine {

class Node;

class Action {
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    virtual ~Action() = default;

    // Binds the action to its target and rewinds it; a repeat calls this
    // again each time it restarts the action.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds. Returns the part of dt that was not needed
    // because the action finished during it (0 while it goes on).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Seconds from start to finish; kForever for endless actions.
    virtual double duration() const = 0;

    Node* target() const { return target_; }

protected:
    Node* target_ = nullptr;
};

// An action of fixed duration whose effect is a function of its progress
// t = elapsed / duration, from 0 to 1. Instant actions have duration 0 and
// take their full effect on their first step.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration) {}

    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }

    // Applies the effect at progress t; t may leave 0..1 under easing.
    virtual void update(double t) = 0;

private:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace engine
