// random.h - seeded random numbers, the same on every machine.
//
// The particle systems draw from the director's generator, so a headless
// run with a given seed looks the same every time.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed) : generator_(seed) {}

    // Uniform in [0, 1). Made from the raw 32-bit draw, not from a standard
    // distribution, whose results differ between library versions.
    float unit() { return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float signedUnit() { return unit() * 2.0f - 1.0f; }

private:
    std::mt19937 generator_;
};

}  // namespace engine
