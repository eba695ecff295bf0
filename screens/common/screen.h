// screen.h - the base of every screen: layout in design units, and the
// widgets all screens share.
//
// A screen is a layer alone in its scene, built completely in init(). It
// lays out in a 768x1024 portrait design space (origin bottom-left) that is
// scaled to the visible size by its two ratios, the first members of every
// screen. The notation, with rx = SCALE_RATIO_X, ry = SCALE_RATIO_Y:
//   design(x, y)  the point (x·rx, y·ry);
//   stretch k     scale x = k·rx, scale y = k·ry (k = 1: full-screen stretch);
//   uniform k     one scale for both axes, k times the mean ratio (rx+ry)/2.
// Factors are applied in double precision and the result used as a float.
//
// A scale action is a factor of the scale its node rests at, its base:
// (M, M) for a node laid out uniform, (rx, ry) for one stretched, (1, 1)
// for a child, which its parent scales. At 768x1024 every base is 1 by 1,
// so a node's shape in points changes at every size as it changes there: a
// round button stays round while it pulses or is pressed.
//
// Every sprite a screen makes is named after the member that holds it
// ("playButton", "legButton[2]"), so scene dumps and tests can find it.
#pragma once

#include <string>

#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/touch.h"

class Screen : public engine::Layer {
public:
    float SCALE_RATIO_X = 0;  // visible width / 768
    float SCALE_RATIO_Y = 0;  // visible height / 1024

    engine::Vec2 design(float x, float y) const;
    // Design (x, y) for a button near a side that rests at up to `largest`
    // times the uniform base, centred on its place: moved in just as far as
    // keeps its box from reaching past the screen's sides further than at
    // 768x1024 (where a picture's clear rim may lie past them). On a screen
    // taller than 3:4 the mean ratio exceeds the width's, so a round button
    // is wider in design units than at 768x1024 (a sixth at 9:16), and one
    // near a side would reach off the screen. Elsewhere design(x, y).
    engine::Vec2 buttonPlace(const engine::Node* button, float x, float y, double largest) const;
    // Half the visible size; the visible origin is never added.
    engine::Vec2 visibleCentre() const;
    float meanRatio() const;
    float uniform(double k) const;
    void setStretch(engine::Node* node, double k) const;

    engine::Vec2 uniformBase() const;  // (M, M)
    engine::Vec2 stretchBase() const;  // (rx, ry)
    // Scales to k times the base in the given time.
    static engine::IntervalActionPtr scaleToBase(double seconds, double k, engine::Vec2 base);
    engine::IntervalActionPtr stretchTo(double seconds, double k) const;
    engine::IntervalActionPtr uniformTo(double seconds, double k) const;
    // The endless pulse of small buttons: high, low, high, low, high times
    // the base, 0.2 s each, then a 1 s pause.
    static engine::ActionPtr pulse(double high, double low, engine::Vec2 base);
    engine::ActionPtr pulse(double high, double low) const { return pulse(high, low, uniformBase()); }
    // A button pressed to leave: 0.8 in 0.1 s, then 1.0 in 0.1 s, whatever
    // the button's resting factor (the home button rests at 0.98). The
    // buttons that leave rest at uniform scales.
    engine::ActionPtr pressAnimation() const;

    // Writes the touch's location, unscaled, to the debug log as
    // "Point(SCALE_RATIO_X*%3.0f,SCALE_RATIO_Y*%3.0f)".
    static void logTouchPoint(const engine::Touch* touch);

    // A control is hit when its current box contains the touch; the screen
    // sits at the origin unscaled, so its space is the touch's space.
    static bool hits(const engine::Node* control, const engine::Touch* touch);

    // Makes the sprite, names it after its member and adds it to parent
    // (the screen itself when none is given) at z-order z.
    engine::Sprite* addSprite(const std::string& member, const std::string& picture,
                              engine::Node* parent = nullptr, int z = 0);

protected:
    // Sets the two ratios from the director's visible size.
    void computeScaleRatios();
    // The one touch listener of a screen: one-by-one, swallowing, bound to
    // the three touch handlers (no handler for cancelled touches), at
    // scene-graph priority on the screen.
    void registerTouchListener();
};
