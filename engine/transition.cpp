#include "engine/transition.h"

#include <algorithm>

#include "engine/draw_list.h"
#include "engine/easing.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
}  // namespace

TransitionScene::TransitionScene(TransitionKind kind, double seconds, std::unique_ptr<Scene> incoming)
    : kind_(kind), duration_(std::max(0.0, seconds)), incoming_(std::move(incoming)) {
    if (incoming_) setName(incoming_->name());
}

TransitionScene::~TransitionScene() = default;

const char* TransitionScene::kindName() const {
    switch (kind_) {
        case TransitionKind::FadeThroughBlack:
            return "fade";
        case TransitionKind::MoveInFromBottom:
            return "move-in-bottom";
        case TransitionKind::MoveInFromRight:
            return "move-in-right";
    }
    return "fade";
}

void TransitionScene::begin(std::unique_ptr<Scene> outgoing) {
    outgoing_ = std::move(outgoing);
    onEnter();
    incoming_->onEnter();
    advance(0);
}

void TransitionScene::advance(double dt) {
    elapsed_ += dt;
    const double progress = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    const float remaining = static_cast<float>(1.0 - easeOutCurve(progress));
    const Size size = contentSize();
    if (kind_ == TransitionKind::MoveInFromBottom) incoming_->setPosition({0, -size.height * remaining});
    if (kind_ == TransitionKind::MoveInFromRight) incoming_->setPosition({size.width * remaining, 0});
}

bool TransitionScene::isFinished() const { return elapsed_ >= duration_ - kTimeTolerance; }

std::unique_ptr<Scene> TransitionScene::finish() {
    if (outgoing_) {
        outgoing_->onExit();
        outgoing_.reset();
    }
    incoming_->setPosition({0, 0});
    onExit();
    return std::move(incoming_);
}

void TransitionScene::draw(DrawList& drawList, const AffineTransform& nodeToWorld) {
    if (kind_ != TransitionKind::FadeThroughBlack) {
        // The new scene hides what it slides over: of the old scene only the
        // part still in sight is drawn.
        const Rect clip = drawList.clip();
        if (outgoing_) {
            const Size size = contentSize();
            const Vec2 at = incoming_->position();
            const Rect inSight = kind_ == TransitionKind::MoveInFromBottom
                                     ? Rect(0, at.y + size.height, size.width, -at.y)
                                     : Rect(0, 0, at.x, size.height);
            drawList.setClip(intersection(clip, nodeToWorld.apply(inSight)));
            outgoing_->visit(drawList, nodeToWorld);
            drawList.setClip(clip);
        }
        incoming_->visit(drawList, nodeToWorld);
        return;
    }
    // First half: the old scene under a darkening veil; second half: the new
    // scene under a lifting one.
    const double progress = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    const bool firstHalf = progress < 0.5;
    Scene* shown = firstHalf ? outgoing_.get() : incoming_.get();
    if (shown) shown->visit(drawList, nodeToWorld);
    const double darkness = firstHalf ? progress * 2 : (1 - progress) * 2;
    const Color veil{0, 0, 0, static_cast<std::uint8_t>(std::clamp(darkness, 0.0, 1.0) * 255)};
    const Size size = contentSize();
    const Vertex corners[4] = {{nodeToWorld.apply(Vec2(0, 0)), 0, 0, veil},
                               {nodeToWorld.apply(Vec2(size.width, 0)), 0, 0, veil},
                               {nodeToWorld.apply(Vec2(size.width, size.height)), 0, 0, veil},
                               {nodeToWorld.apply(Vec2(0, size.height)), 0, 0, veil}};
    drawList.addDarkening(corners);
}

std::unique_ptr<TransitionScene> fadeThroughBlack(double seconds, std::unique_ptr<Scene> incoming) {
    return std::make_unique<TransitionScene>(TransitionKind::FadeThroughBlack, seconds, std::move(incoming));
}

std::unique_ptr<TransitionScene> moveInFromBottom(double seconds, std::unique_ptr<Scene> incoming) {
    return std::make_unique<TransitionScene>(TransitionKind::MoveInFromBottom, seconds, std::move(incoming));
}

std::unique_ptr<TransitionScene> moveInFromRight(double seconds, std::unique_ptr<Scene> incoming) {
    return std::make_unique<TransitionScene>(TransitionKind::MoveInFromRight, seconds, std::move(incoming));
}

}  // namespace engine
