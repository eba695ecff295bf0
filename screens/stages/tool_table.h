// tool_table.h - each stage's tools, and the places where they work.
//
// One table per stage: its tools in tray order (picture, home, angles,
// probe offset, hint) and the places that their working ends must reach.
// The stages are built from these numbers, their tests aim with them, and
// the whole-game replays are made from them (tests/replays/stage_table.cpp
// writes them out for tests/replays/make_playthrough.py), so a place
// changed here changes the game, its tests and its replays together.
//
// Tools, trays and spots are numbered from 1, as the game numbers them;
// entry 0 of each table is unused. Places are in design units unless they
// say "local" (a parent picture's own pixels).
#pragma once

#include <cstddef>

#include "engine/geometry.h"

namespace stage {

// A tool on its tray, as the stage uses it.
struct Tool {
    const char* picture;
    engine::Vec2 home;         // local, in its tray
    float restingAngle;        // degrees in its tray
    float workingAngle;        // degrees set while held; 0 = none
    engine::Vec2 probeOffset;  // design units from the touch to the tool's working end
    const char* hint;          // the hint picture shown while it is held
};

// How many tools a table has (entry 0 is none): one tray each.
template <std::size_t N>
constexpr int toolCount(const Tool (&)[N]) {
    return static_cast<int>(N) - 1;
}

constexpr engine::Vec2 kTrayStart{-250, 85};    // parked left of the screen; also where finished trays go
constexpr engine::Vec2 kTrayWaiting{1050, 85};  // right of the screen, after the parade
constexpr engine::Vec2 kWorkPosition{389, 85};  // the enabled tool's tray rests here

namespace level1 {

// Tool k in tray k: picture, home, resting and working angle, probe offset, hint.
constexpr Tool kTools[] = {
    {},
    {"Tool1_injection.png", {264, 103}, 0, -100, {-30, 130}, "level6_hint_1.png"},
    {"Tool2_ice.png", {258, 124}, 0, 0, {0, 0}, "level6_hint_2.png"},
    {"Tool3_cotton.png", {261, 111}, 0, -75, {-10, 80}, "level6_hint_3.png"},
    {"Tool4_plucker.png", {261, 111}, 0, -50, {30, 80}, "level6_hint_11.png"},
    {"Tool5_shower.png", {261, 111}, 0, 0, {-90, 100}, "level6_hint_4.png"},
};
constexpr int kToolCount = toolCount(kTools);

// Spot n's place in the leg picture (local).
constexpr engine::Vec2 kSpots[16] = {
    {},         {661, 247}, {371, 710}, {624, 495}, {169, 523}, {615, 456}, {194, 704}, {524, 586},
    {362, 667}, {686, 329}, {179, 301}, {494, 464}, {351, 547}, {582, 346}, {310, 361}, {437, 293},
};
// The targets over the spots that stage 1 treats, 1 to 7.
constexpr engine::Vec2 kTargets[8] = {
    {}, {665, 247}, {371, 730}, {630, 510}, {169, 523}, {615, 456}, {194, 704}, {524, 586},
};

}  // namespace level1

namespace level2 {

// Tool k in tray k: picture, home, resting and working angle, probe offset,
// hint. The tube and the thread have no working angle: the tube hides (the
// tube in the hand follows the finger) and the thread changes its picture.
constexpr Tool kTools[] = {
    {},
    {"panel_tube.png", {264, 103}, 0, 0, {-30, 80}, "level6_hint_6.png"},
    {"panel_tool_6.png", {258, 124}, -60, 8, {-10, 50}, "level6_hint_9.png"},
    {"Tool7_panel.png", {261, 111}, 0, -75, {-10, 80}, "level6_hint_5.png"},
    {"panel_thread.png", {261, 111}, 0, 0, {0, 0}, "level6_hint_7.png"},
    {"last_panel_tool.png", {261, 111}, 0, -100, {-30, 20}, "level6_hint_8.png"},
};
constexpr int kToolCount = toolCount(kTools);

// The spots in the leg's own space: 1 to 7 (treated in stage 1) keep their
// heights far to the right, out of sight. Target k lies over spot k + 7, at
// the same place in design units; target 8 is the wound, spot 15.
constexpr engine::Vec2 kSpots[16] = {
    {},
    {1111661, 247},
    {1111371, 710},
    {1111624, 495},
    {1111169, 523},
    {1111615, 456},
    {1111194, 704},
    {1111524, 586},
    {362, 667},
    {686, 329},
    {179, 301},
    {494, 464},
    {351, 547},
    {582, 346},
    {310, 361},
    {437, 293},
};
// Where the wound's target moves once stitched: lower for the second
// stitch, then higher for the covering.
constexpr engine::Vec2 kSecondStitch{440, 269};
constexpr engine::Vec2 kCovering{430, 329};

}  // namespace level2

namespace level3 {

constexpr Tool kTools[] = {
    {},
    {"level3_x_ray.png", {264, 123}, 0, 0, {0, 0}, ""},
    {"level3_panal_tools.png", {258, 124}, 0, -80, {0, 0}, ""},
};
constexpr int kToolCount = toolCount(kTools);

constexpr engine::Vec2 kShowerHome{521, 940};
// The shower's water lands this far below the finger.
constexpr engine::Vec2 kShowerWater{0, -200};

// Each drop falls from its top to its bottom, vanishes, and shows again at
// its top after a pause. Drop 0 starts at its top, the others at their bottom.
struct Drop {
    engine::Vec2 start, bottom, top;
    double fall, pause;
};
constexpr Drop kDrops[10] = {
    {{185, 459}, {185, 421}, {185, 459}, 1.0, 0.8}, {{284, 438}, {284, 438}, {284, 499}, 1.6, 1.3},
    {{215, 364}, {215, 364}, {215, 425}, 1.0, 1.2}, {{283, 310}, {283, 310}, {283, 370}, 1.7, 1.0},
    {{207, 214}, {207, 214}, {207, 274}, 1.4, 1.4}, {{483, 492}, {483, 492}, {483, 522}, 1.0, 1.0},
    {{589, 444}, {589, 444}, {589, 494}, 1.2, 1.0}, {{497, 377}, {497, 377}, {497, 435}, 1.0, 0.5},
    {{597, 328}, {597, 328}, {597, 380}, 1.5, 1.4}, {{480, 273}, {480, 273}, {480, 337}, 1.0, 1.7},
};

}  // namespace level3

}  // namespace stage
