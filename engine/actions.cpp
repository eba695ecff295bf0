#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/easing.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

namespace {
// Frames are 1/60 s; a 0.2 s action must end on its twelfth frame even
// though twelve frames add up to 0.19999999.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

double IntervalAction::step(double dt) {
    elapsed_ += dt;
    done_ = elapsed_ >= duration_ - kTimeTolerance;
    update(done_ ? 1.0 : elapsed_ / duration_);
    return done_ ? std::max(0.0, elapsed_ - duration_) : 0.0;
}

namespace {

class Delay final : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void update(double) override {}
};

class Move final : public IntervalAction {
public:
    Move(double seconds, Vec2 value, bool relative)
        : IntervalAction(seconds), value_(value), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->position();
        to_ = relative_ ? from_ + value_ : value_;
    }
    void update(double t) override {
        const auto k = static_cast<float>(t);
        target_->setPosition(from_ + (to_ - from_) * k);
    }

private:
    Vec2 value_, from_, to_;
    bool relative_;
};

class Scale final : public IntervalAction {
public:
    Scale(double seconds, float sx, float sy) : IntervalAction(seconds), toX_(sx), toY_(sy) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
    }
    void update(double t) override {
        target_->setScale(static_cast<float>(fromX_ + (toX_ - fromX_) * t),
                          static_cast<float>(fromY_ + (toY_ - fromY_) * t));
    }

private:
    float toX_, toY_, fromX_ = 0, fromY_ = 0;
};

class Rotate final : public IntervalAction {
public:
    Rotate(double seconds, float degrees, bool relative)
        : IntervalAction(seconds), degrees_(degrees), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->rotation();
        if (relative_) {
            turn_ = degrees_;
            return;
        }
        // Whole turns already made do not count: from 360 to 0 is no turn.
        // The turn starts from the current direction and ends on the exact
        // angle asked for, so rotation() then reads degrees, not degrees+360.
        turn_ = std::fmod(degrees_ - from_, 360.0f);
        if (turn_ > 180) turn_ -= 360;
        if (turn_ < -180) turn_ += 360;
        from_ = degrees_ - turn_;
    }
    void update(double t) override { target_->setRotation(static_cast<float>(from_ + turn_ * t)); }

private:
    float degrees_, from_ = 0, turn_ = 0;
    bool relative_;
};

class Fade final : public IntervalAction {
public:
    Fade(double seconds, std::uint8_t to) : IntervalAction(seconds), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->opacity();
    }
    void update(double t) override {
        const double value = from_ + (to_ - from_) * std::clamp(t, 0.0, 1.0);
        target_->setOpacity(static_cast<std::uint8_t>(value));
    }

private:
    int to_, from_ = 255;
};

class Blink final : public IntervalAction {
public:
    Blink(double seconds, int times) : IntervalAction(seconds), times_(std::max(1, times)) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        originallyVisible_ = target->isVisible();
    }
    void update(double t) override {
        if (t >= 1) {
            target_->setVisible(originallyVisible_);
            return;
        }
        const double slice = 1.0 / times_;
        target_->setVisible(std::fmod(t, slice) > slice / 2);
    }

private:
    int times_;
    bool originallyVisible_ = true;
};

class Visibility final : public IntervalAction {
public:
    explicit Visibility(bool visible) : IntervalAction(0), visible_(visible) {}
    void update(double) override { target_->setVisible(visible_); }

private:
    bool visible_;
};

class Callback final : public IntervalAction {
public:
    explicit Callback(std::function<void()> function) : IntervalAction(0), function_(std::move(function)) {}
    void update(double) override { function_(); }

private:
    std::function<void()> function_;
};

class AnimateFrames final : public IntervalAction {
public:
    AnimateFrames(std::vector<std::string> pictures, double secondsPerFrame)
        : IntervalAction(secondsPerFrame * static_cast<double>(pictures.size())),
          pictures_(std::move(pictures)) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        shown_ = -1;
    }
    void update(double t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (sprite == nullptr || pictures_.empty()) return;
        const int last = static_cast<int>(pictures_.size()) - 1;
        // The tolerance keeps frame boundaries on time: six 1/60 s frames
        // make 0.0999999 s, and picture 1 is due at 0.1 s.
        const double position = t * static_cast<double>(pictures_.size()) + kTimeTolerance;
        const int frame = std::clamp(static_cast<int>(position), 0, last);
        if (frame == shown_) return;
        shown_ = frame;
        sprite->setPicture(pictures_[static_cast<std::size_t>(frame)]);
    }

private:
    std::vector<std::string> pictures_;
    int shown_ = -1;
};

class Ease final : public IntervalAction {
public:
    Ease(IntervalActionPtr inner, double (*curve)(double))
        : IntervalAction(inner->duration()), inner_(std::move(inner)), curve_(curve) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        inner_->start(target);
    }
    void update(double t) override { inner_->update(curve_(t)); }

private:
    IntervalActionPtr inner_;
    double (*curve_)(double);
};

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {
        for (const ActionPtr& a : actions_) duration_ += a->duration();
    }
    void start(Node* target) override {
        Action::start(target);
        current_ = 0;
        if (!actions_.empty()) actions_[0]->start(target);
    }
    double step(double dt) override {
        while (current_ < actions_.size()) {
            const double leftover = actions_[current_]->step(dt);
            if (!actions_[current_]->isDone()) return 0;
            dt = leftover;
            if (++current_ < actions_.size()) actions_[current_]->start(target_);
        }
        return dt;
    }
    bool isDone() const override { return current_ >= actions_.size(); }
    double duration() const override { return duration_; }

private:
    std::vector<ActionPtr> actions_;
    std::size_t current_ = 0;
    double duration_ = 0;
};

class Spawn final : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {
        for (const ActionPtr& a : actions_) duration_ = std::max(duration_, a->duration());
    }
    void start(Node* target) override {
        Action::start(target);
        for (ActionPtr& a : actions_) a->start(target);
    }
    double step(double dt) override {
        double leftover = dt;
        for (ActionPtr& a : actions_)
            if (!a->isDone()) leftover = std::min(leftover, a->step(dt));
        return isDone() ? leftover : 0;
    }
    bool isDone() const override {
        return std::all_of(actions_.begin(), actions_.end(), [](const ActionPtr& a) { return a->isDone(); });
    }
    double duration() const override { return duration_; }

private:
    std::vector<ActionPtr> actions_;
    double duration_ = 0;
};

// Runs its action `times` times, or forever when times is negative. The
// time left when one round ends begins the next, so the phase never drifts.
class Repeat final : public Action {
public:
    Repeat(ActionPtr action, int times) : action_(std::move(action)), times_(times) {}
    void start(Node* target) override {
        Action::start(target);
        rounds_ = 0;
        action_->start(target);
    }
    double step(double dt) override {
        while (!isDone()) {
            const double leftover = action_->step(dt);
            if (!action_->isDone()) return 0;
            ++rounds_;
            if (isDone()) return leftover;
            action_->start(target_);
            // An endless repeat of something instant would never return:
            // such a round takes one frame.
            if (times_ < 0 && action_->duration() <= 0) return 0;
            dt = leftover;
        }
        return dt;
    }
    bool isDone() const override { return times_ >= 0 && rounds_ >= times_; }
    double duration() const override { return times_ < 0 ? kForever : action_->duration() * times_; }

private:
    ActionPtr action_;
    int times_;
    int rounds_ = 0;
};

}  // namespace

IntervalActionPtr delay(double seconds) { return std::make_unique<Delay>(seconds); }
IntervalActionPtr moveTo(double seconds, Vec2 position) {
    return std::make_unique<Move>(seconds, position, false);
}
IntervalActionPtr moveBy(double seconds, Vec2 offset) {
    return std::make_unique<Move>(seconds, offset, true);
}
IntervalActionPtr scaleTo(double seconds, float scale) { return scaleTo(seconds, scale, scale); }
IntervalActionPtr scaleTo(double seconds, float scaleX, float scaleY) {
    return std::make_unique<Scale>(seconds, scaleX, scaleY);
}
IntervalActionPtr rotateTo(double seconds, float degrees) {
    return std::make_unique<Rotate>(seconds, degrees, false);
}
IntervalActionPtr rotateBy(double seconds, float degrees) {
    return std::make_unique<Rotate>(seconds, degrees, true);
}
IntervalActionPtr fadeTo(double seconds, std::uint8_t opacity) {
    return std::make_unique<Fade>(seconds, opacity);
}
IntervalActionPtr fadeOut(double seconds) { return fadeTo(seconds, 0); }
IntervalActionPtr blink(double seconds, int times) { return std::make_unique<Blink>(seconds, times); }
IntervalActionPtr show() { return std::make_unique<Visibility>(true); }
IntervalActionPtr hide() { return std::make_unique<Visibility>(false); }
IntervalActionPtr callback(std::function<void()> function) {
    return std::make_unique<Callback>(std::move(function));
}
IntervalActionPtr animateFrames(std::vector<std::string> pictures, double secondsPerFrame) {
    return std::make_unique<AnimateFrames>(std::move(pictures), secondsPerFrame);
}
IntervalActionPtr easeBackOut(IntervalActionPtr action) {
    return std::make_unique<Ease>(std::move(action), easeBackOutCurve);
}
IntervalActionPtr easeBackInOut(IntervalActionPtr action) {
    return std::make_unique<Ease>(std::move(action), easeBackInOutCurve);
}
ActionPtr sequenceOf(std::vector<ActionPtr> actions) {
    return std::make_unique<Sequence>(std::move(actions));
}
ActionPtr spawnOf(std::vector<ActionPtr> actions) { return std::make_unique<Spawn>(std::move(actions)); }
ActionPtr repeat(ActionPtr action, int times) {
    return std::make_unique<Repeat>(std::move(action), std::max(0, times));
}
ActionPtr repeatForever(ActionPtr action) { return std::make_unique<Repeat>(std::move(action), -1); }

}  // namespace engine
