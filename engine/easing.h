// easing.h - the easing curves that actions can follow.
//
// Each maps progress t in 0..1 to eased progress, with f(0) = 0, f(1) = 1.
#pragma once

namespace engine {

// Overshoots the end by about 10% and settles back onto it.
double easeBackOutCurve(double t);
// Pulls back a little before moving, then overshoots and settles.
double easeBackInOutCurve(double t);
// Starts fast and slows down to the end (quadratic).
double easeOutCurve(double t);

}  // namespace engine
