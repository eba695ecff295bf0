#include "engine/easing.h"

namespace engine {

namespace {
// The classic "back" overshoot constant: about 10% past the target.
constexpr double kOvershoot = 1.70158;
// Scaled so that the in-out curve overshoots as far as the one-sided one.
constexpr double kOvershootInOut = kOvershoot * 1.525;
}  // namespace

double easeBackOutCurve(double t) {
    const double u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

double easeBackInOutCurve(double t) {
    double u = t * 2;
    if (u < 1) return u * u * ((kOvershootInOut + 1) * u - kOvershootInOut) / 2;
    u -= 2;
    return u * u * ((kOvershootInOut + 1) * u + kOvershootInOut) / 2 + 1;
}

double easeOutCurve(double t) { return t * (2 - t); }

}  // namespace engine
