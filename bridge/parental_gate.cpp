#include "bridge/parental_gate.h"

#include "bridge/gate_overlay.h"
#include "engine/director.h"
#include "engine/log.h"

namespace bridge {

namespace {
double now() {
    const engine::Director* director = engine::Director::current();
    return director ? director->time() : 0;
}
}  // namespace

ParentalGate::ParentalGate(GateSettings settings)
    : rules_(settings.seed), keySound_(std::move(settings.keySound)) {}

ParentalGate::~ParentalGate() {
    if (overlay_) overlay_->dismiss();
}

void ParentalGate::ask(std::function<void()> passed) {
    if (rules_.isOpen()) notPassed("asked again");
    const double lockedFor = rules_.lockedFor(now());
    if (lockedFor > 0) {
        engine::log("bridge: the parental gate is locked for %.1f more s; nothing opened", lockedFor);
        return;
    }
    GateOverlay* overlay = GateOverlay::ofRunningScene();
    if (!overlay) {
        notPassed("no scene to show it in");
        return;
    }
    rules_.open(now());
    overlay_ = overlay;
    passed_ = std::move(passed);
    GateOverlay::Handlers handlers;
    handlers.keyPressed = [this](int digit) { keyPressed(digit); };
    handlers.gaveUp = [this] { notPassed("given up"); };
    handlers.gone = [this] {
        overlay_ = nullptr;
        notPassed("its scene ended");
    };
    overlay_->show(rules_.asked(), std::move(handlers));
}

double ParentalGate::lockedFor() const { return rules_.lockedFor(now()); }

void ParentalGate::keyPressed(int digit) {
    if (keySound_) keySound_();
    switch (rules_.press(digit, now())) {
        case GateRules::Outcome::Typing:
            overlay_->showTyped(rules_.typed());
            break;
        case GateRules::Outcome::Wrong:
            engine::log("bridge: a wrong answer to the parental gate; a new number is asked");
            overlay_->showWrong(rules_.asked());
            break;
        case GateRules::Outcome::Locked:
            takeDown();
            engine::log(
                "bridge: the parental gate was not passed (%d wrong answers) and is locked for %.0f s; "
                "nothing opened",
                GateRules::kWrongAnswersToLock, GateRules::kLockSeconds);
            break;
        case GateRules::Outcome::Passed: {
            const auto passed = std::move(passed_);
            takeDown();
            if (passed) passed();
            break;
        }
    }
}

void ParentalGate::notPassed(const char* why) {
    rules_.close();
    takeDown();
    engine::log("bridge: the parental gate was not passed (%s); nothing opened", why);
}

void ParentalGate::takeDown() {
    if (overlay_) overlay_->dismiss();
    overlay_ = nullptr;
    passed_ = nullptr;
}

}  // namespace bridge
