#include "bridge/gate_rules.h"

#include <algorithm>

namespace bridge {

GateRules::GateRules(std::uint32_t seed) : random_(seed) {}

bool GateRules::open(double now) {
    if (open_ || lockedFor(now) > 0) return false;
    open_ = true;
    askNewNumber();
    return true;
}

void GateRules::close() {
    open_ = false;
    typed_.clear();
}

double GateRules::lockedFor(double now) const { return std::max(0.0, lockedUntil_ - now); }

GateRules::Outcome GateRules::press(int digit, double now) {
    if (!open_) return Outcome::Typing;
    typed_.push_back(digit);
    if (typed_.size() < kDigits) return Outcome::Typing;
    const bool right = std::equal(typed_.begin(), typed_.end(), asked_.begin());
    typed_.clear();
    if (right) {
        wrongInARow_ = 0;
        open_ = false;
        return Outcome::Passed;
    }
    if (++wrongInARow_ < kWrongAnswersToLock) {
        askNewNumber();
        return Outcome::Wrong;
    }
    wrongInARow_ = 0;
    lockedUntil_ = now + kLockSeconds;
    open_ = false;
    return Outcome::Locked;
}

void GateRules::askNewNumber() {
    // Raw draws come out the same from every standard library, unlike the
    // distributions; % 10 favours some digits by less than one in 400 million.
    for (int& digit : asked_) digit = static_cast<int>(random_() % 10);
    typed_.clear();
}

}  // namespace bridge
