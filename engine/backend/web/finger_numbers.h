// finger_numbers.h - small, steady numbers for the fingers on the screen.
//
// Browsers (and systems) name each touch by an identifier of their own,
// which may be large and is not reused in any order. The game numbers its
// fingers from 1 (0 is the mouse): a finger that goes down takes the lowest
// number free, keeps it while it is down and gives it back when it lifts,
// so replays and traces read "finger 1, finger 2" whatever the browser.
// Plain C++, no browser in here.
#pragma once

#include <map>

namespace engine {

class FingerNumbers {
public:
    // The number of a finger going down (the one it has, if it never lifted).
    int press(long identifier);
    // The number of a finger that is down, or -1 for one that is not.
    int find(long identifier) const;
    // The finger lifted; its number is free again.
    void lift(long identifier) { numbers_.erase(identifier); }

private:
    std::map<long, int> numbers_;
};

}  // namespace engine
