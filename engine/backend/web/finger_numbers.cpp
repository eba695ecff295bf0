#include "engine/backend/web/finger_numbers.h"

#include <algorithm>

namespace engine {

int FingerNumbers::press(long identifier) {
    const int known = find(identifier);
    if (known >= 0) return known;
    const auto taken = [this](int number) {
        return std::any_of(numbers_.begin(), numbers_.end(),
                           [&](const auto& f) { return f.second == number; });
    };
    int number = 1;
    while (taken(number)) ++number;
    numbers_[identifier] = number;
    return number;
}

int FingerNumbers::find(long identifier) const {
    auto found = numbers_.find(identifier);
    return found == numbers_.end() ? -1 : found->second;
}

}  // namespace engine
