// finger_numbers.h - small, steady numbers for the fingers on the screen.
//
// Systems and browsers name each touch by an identifier of their own (SDL's
// finger ids, a page's touch identifiers), which may be large and is not
// reused in any order. The game numbers its fingers from 1 (0 is the mouse):
// a finger that goes down takes the lowest number free, keeps it while it is
// down and gives it back when it lifts, so replays and traces read "finger 1,
// finger 2" whatever the platform. Header-only, so that a backend module
// needs nothing more of the program that loads it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>

namespace engine {

class FingerNumbers {
public:
    // The number of a finger going down (the one it has, if it never lifted).
    int press(std::int64_t identifier) {
        const int known = find(identifier);
        if (known >= 0) return known;
        int number = 1;
        while (taken(number)) ++number;
        numbers_[identifier] = number;
        return number;
    }
    // The number of a finger that is down, or -1 for one that is not.
    int find(std::int64_t identifier) const {
        const auto found = numbers_.find(identifier);
        return found == numbers_.end() ? -1 : found->second;
    }
    // The finger lifted; its number is free again.
    void lift(std::int64_t identifier) { numbers_.erase(identifier); }

private:
    bool taken(int number) const {
        return std::any_of(numbers_.begin(), numbers_.end(),
                           [&](const auto& entry) { return entry.second == number; });
    }

    std::map<std::int64_t, int> numbers_;
};

}  // namespace engine
