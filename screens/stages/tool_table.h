// tool_table.h - each stage's tools, and the places where they work.
//
// One table per stage: a row for each tool in tray order, with all of its
// treatment (how it is held, the spots it treats and where their bursts
// land, how it rubs a spot away, its looping sound, its hand-over delay),
// and the places that the tools' working ends must reach. The stages are
// built from these numbers, their tests aim with them, and the whole-game
// replays are made from them (tests/replays/stage_table.cpp writes them out
// for tests/replays/make_playthrough.py, which takes its touches, move
// counts and timings from there), so a place or a step changed here changes
// the game, its tests and its replays together.
//
// Tools, trays and spots are numbered from 1, as the game numbers them;
// entry 0 of each table is unused. Places are in design units unless they
// say "local" (a parent picture's own pixels).
#pragma once

#include <cstddef>

#include "engine/geometry.h"

namespace stage {

// How a tool sits in its tray and in the hand.
struct Holding {
    const char* picture = nullptr;
    engine::Vec2 home;                  // local, in its tray
    float restingAngle = 0;             // degrees in its tray
    float workingAngle = 0;             // degrees set while held; 0 = none
    engine::Vec2 probeOffset;           // design units from the touch to the tool's working end
    const char* hint = "";              // the hint picture shown while it is held
    bool hidesWhileHeld = false;        // a picture of it in use follows the finger instead
    const char* heldPicture = nullptr;  // its picture while held, where that differs
};

// A spot a tool treats, and where the tool-complete burst lands once the
// spot is done (design units).
struct Treated {
    int spot = 0;  // the spot's number, or in stage 2 its target's; 0 = none
    engine::Vec2 burst;
};

// What a tool does to the spots it works on.
struct Treatment {
    Treated treats[3] = {};  // in the order the stage tests them
    // A rubbing tool's moves over its spot lower the spot's opacity by the
    // step for every 1/60 s of rubbing (rubbing.h), never below 0, and the
    // first move that finds it at the floor or under finishes the spot; 0 =
    // the tool works at a touch.
    int opacityStep = 0;
    int opacityFloor = 0;
    const char* loopSound = nullptr;  // loops while it works a spot, from its first move there
    // Seconds from the tool's finish until its tray leaves (the last tool's
    // tray leaves as the stage completes); 0 = the stage times it otherwise.
    double handOver = 0;

    // How many spots it treats.
    constexpr int spotCount() const {
        int n = 0;
        for (const Treated& t : treats) n += t.spot != 0 ? 1 : 0;
        return n;
    }
};

// A tool on its tray, as the stage uses it: how it is held and how it treats.
struct Tool : Holding, Treatment {};

// How many tools a table has (entry 0 is none): one tray each.
template <std::size_t N>
constexpr int toolCount(const Tool (&)[N]) {
    return static_cast<int>(N) - 1;
}

constexpr engine::Vec2 kTrayStart{-250, 85};    // parked left of the screen; also where finished trays go
constexpr engine::Vec2 kTrayWaiting{1050, 85};  // right of the screen, after the parade
constexpr engine::Vec2 kWorkPosition{389, 85};  // the enabled tool's tray rests here

// A hand-over: the finished tool's tray leaves after the tool's hand-over
// delay, the next tray sets off kNextTrayAfter after that delay, and the
// next tool is enabled kNextToolAfter after it.
constexpr double kNextTrayAfter = 1.0;
constexpr double kNextToolAfter = 2.0;

// When a stage's last tool is done: the next button comes in after
// nextButton seconds and slides into place in kNextButtonSlide; the
// celebration starts after celebration seconds.
struct Completion {
    double nextButton;
    double celebration;
};
constexpr double kNextButtonSlide = 1.0;

namespace level1 {

// Spot n's place in the leg picture (local).
constexpr engine::Vec2 kSpots[16] = {
    {},         {661, 247}, {371, 710}, {624, 495}, {169, 523}, {615, 456}, {194, 704}, {524, 586},
    {362, 667}, {686, 329}, {179, 301}, {494, 464}, {351, 547}, {582, 346}, {310, 361}, {437, 293},
};
// The targets over the spots that stage 1 treats, 1 to 7.
constexpr engine::Vec2 kTargets[8] = {
    {}, {665, 247}, {371, 730}, {630, 510}, {169, 523}, {615, 456}, {194, 704}, {524, 586},
};

// Tool k in tray k: {picture, home, resting and working angle, probe offset,
// hint, hidden while held}, {the spots it treats with their bursts, opacity step and floor,
// looping sound, hand-over delay}.
constexpr Tool kTools[] = {
    {},
    {{"Tool1_injection.png", {264, 103}, 0, -100, {-30, 130}, "level6_hint_1.png"},
     {{{1, kSpots[1]}}, 0, 0, nullptr, 2.0}},
    {{"Tool2_ice.png", {258, 124}, 0, 0, {0, 0}, "level6_hint_2.png"},
     {{{2, {375, 708}}, {3, {632, 510}}}, 0, 0, nullptr, 2.0}},
    {{"Tool3_cotton.png", {261, 111}, 0, -75, {-10, 80}, "level6_hint_3.png"},
     {{{4, {167, 520}}}, 5, 0, "nepkin_move.mp3", 0.6}},
    {{"Tool4_plucker.png", {261, 111}, 0, -50, {30, 80}, "level6_hint_11.png"},
     {{{5, kSpots[5]}}, 3, 100, nullptr, 0.8}},
    {{"Tool5_shower.png", {261, 111}, 0, 0, {-90, 100}, "level6_hint_4.png", true},
     {{{6, kSpots[6]}, {7, kSpots[7]}}, 1, 0, "sparysound.mp3", 0.5}},
};
constexpr int kToolCount = toolCount(kTools);
constexpr Completion kCompletion{1.8, 1.7};

}  // namespace level1

namespace level2 {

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

// Tool k in tray k: {picture, home, resting and working angle, probe offset,
// hint, hidden while held, picture while held}, {the targets it treats with
// their bursts, opacity step and floor, looping sound, hand-over delay}. The
// tube and the thread have no working angle: the tube hides (the tube in the
// hand follows the finger) and the thread changes its picture. The covering
// ends the stage without a burst.
constexpr Tool kTools[] = {
    {},
    {{"panel_tube.png", {264, 103}, 0, 0, {-30, 80}, "level6_hint_6.png", true},
     {{{1, {363, 658}}, {2, {686, 323}}}, 0, 0, nullptr, 2.0}},
    {{"panel_tool_6.png", {258, 124}, -60, 8, {-10, 50}, "level6_hint_9.png"},
     {{{3, {233, 252}}, {4, {459, 415}}}, 0, 0, nullptr, 2.0}},
    {{"Tool7_panel.png", {261, 111}, 0, -75, {-10, 80}, "level6_hint_5.png"},
     {{{5, kSpots[12]}, {6, kSpots[13]}, {7, {282, 277}}}, 0, 0, nullptr, 0.6}},
    {{"panel_thread.png", {261, 111}, 0, 0, {0, 0}, "level6_hint_7.png", false, "use_thread.png"},
     {{{8, {437, 292}}}, 0, 0, nullptr, 1.3}},
    {{"last_panel_tool.png", {261, 111}, 0, -100, {-30, 20}, "level6_hint_8.png"},
     {{{8, {}}}, 0, 0, nullptr, 2.6}},
};
constexpr int kToolCount = toolCount(kTools);
constexpr Completion kCompletion{3.6, 3.6};
// The spray's hand-over starts this long after its last spot, once the
// spray there has played.
constexpr double kSprayHandsOverAfter = 2.5;

// Where the wound's target moves once stitched: lower for the second
// stitch, then higher for the covering.
constexpr engine::Vec2 kSecondStitch{440, 269};
constexpr engine::Vec2 kCovering{430, 329};

}  // namespace level2

namespace level3 {

// The x-ray and the wiping tool; the shower is no tray's.
constexpr Tool kTools[] = {
    {},
    {{"level3_x_ray.png", {264, 123}, 0, 0, {0, 0}, ""}, {}},
    {{"level3_panal_tools.png", {258, 124}, 0, -80, {0, 0}, ""}, {{}, 0, 0, nullptr, 0.6}},
};
constexpr int kToolCount = toolCount(kTools);
constexpr Completion kCompletion{1.9, 1.9};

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
