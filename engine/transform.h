// transform.h - 2D affine transforms between node spaces.
//
// A point p maps to (a*p.x + c*p.y + tx, b*p.x + d*p.y + ty). Angles are in
// degrees and positive angles turn clockwise on screen (y grows upwards).
#pragma once

#include "engine/geometry.h"

namespace engine {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(Vec2 offset);
    static AffineTransform rotation(float clockwiseDegrees);
    static AffineTransform scaling(float sx, float sy);

    Vec2 apply(Vec2 p) const;
    // The axis-aligned box around the transformed corners of r.
    Rect apply(const Rect& r) const;
    // this after first: (this * first)(p) == this(first(p)).
    AffineTransform operator*(const AffineTransform& first) const;
    // A transform that collapsed an axis (scale 0) has no inverse; the
    // result then maps everything to the origin instead of dividing by zero.
    AffineTransform inverse() const;
};

}  // namespace engine
