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
// entry 0 of each table is unused, and each stage names its tools' numbers.
// Places are in design units unless they say "local" (a parent picture's
// own pixels).
//
// A tool more is its pictures, its row, its name among the numbers and what
// it does to its spots: the trays, the parade and the first tool's time,
// the hand-overs and the replays follow the table.
#pragma once

#include <array>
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

// What a tool does to its spots, as the stage frame and the replays treat it.
enum class Kind {
    Touch,   // its working end treats a spot at a touch, and the tool is let go
    Dab,     // as Touch, but it stays in the hand from spot to spot
    Rub,     // rubbed over its spot, it wears it away (rubbing.h)
    Pluck,   // rubbed over its spot, it wears it down to its floor and pulls it out
    Hang,    // it hangs from the finger and washes each spot away, as a rub does
    Stitch,  // each touch on the wound is a stitch, the tool picked up again for the next
    Cover,   // a touch on the stitched wound covers it
    Tap,     // tapped on its tray, it works at once where it lies
    Wipe,    // dragged over what another tool showed, it wipes it away
};

// Whether a tool of the kind wears its spots down by its opacity step.
constexpr bool rubs(Kind kind) { return kind == Kind::Rub || kind == Kind::Pluck || kind == Kind::Hang; }

// A spot a tool treats, and where the tool-complete burst lands once the
// spot is done (design units).
struct Treated {
    int spot = 0;  // the spot's number, or in stage 2 its target's; 0 = none
    engine::Vec2 burst;
};

// What a tool does to the spots it works on.
struct Treatment {
    Kind kind = Kind::Touch;
    Treated treats[3] = {};  // in the order the stage tests them
    // A rubbing tool's moves over its spot lower the spot's opacity by the
    // step for every 1/60 s of rubbing (rubbing.h), never below 0, and the
    // first move that finds it at the floor or under finishes the spot; 0
    // for a tool of a kind that does not rub.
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

// Every tool of a table has its picture, and a step exactly when its kind
// rubs: a row left out, or a kind that does not say what the numbers do,
// fails to compile.
template <std::size_t N>
constexpr bool isWhole(const Tool (&tools)[N]) {
    for (std::size_t k = 1; k < N; ++k)
        if (tools[k].picture == nullptr || rubs(tools[k].kind) != (tools[k].opacityStep > 0)) return false;
    return true;
}

constexpr engine::Vec2 kTrayStart{-250, 85};    // parked left of the screen; also where finished trays go
constexpr engine::Vec2 kTrayWaiting{1050, 85};  // right of the screen, after the parade
constexpr engine::Vec2 kWorkPosition{389, 85};  // the enabled tool's tray rests here

// The tray parade, seconds from its start: from the last tray to the first,
// each sets off kTraysApart after the one before, from kFirstTrayOff on, and
// sweeps across in kTraySweep to wait right of the screen; tray 1 waits
// there kTrayTurn and swings back to the work position in kTraySwing.
constexpr double kFirstTrayOff = 0.5;
constexpr double kTraysApart = 0.8;
constexpr double kTraySweep = 1.0;
constexpr double kTrayTurn = 0.1;
constexpr double kTraySwing = 0.5;

// When tray k of `trays` sets off, in the parade.
constexpr double trayOff(int k, int trays) { return kFirstTrayOff + kTraysApart * (trays - k); }
// When tray 1 turns back from the right: the parade is over, nothing moves
// across the screen any more.
constexpr double paradeOver(int trays) { return trayOff(1, trays) + kTraySweep + kTrayTurn; }
// When tray 1 rests in the work position.
constexpr double paradeSettled(int trays) { return paradeOver(trays) + kTraySwing; }
// The first tool is enabled this long before its tray settles, as it swings
// in: never while the trays still sweep across.
constexpr double kEnabledBeforeSettled = 0.1;
static_assert(kEnabledBeforeSettled <= kTraySwing, "the first tool is enabled once the parade is over");

// The stages of five trays start the parade 2 s after they open and enable
// the first tool 0.1 s before tray 1 settles: 7.2 s for five trays, 0.8 s
// later for each tray more.
constexpr double kParadeStarts = 2.0;
constexpr double firstToolEnabled(int trays) {
    return kParadeStarts + paradeSettled(trays) - kEnabledBeforeSettled;
}
static_assert(firstToolEnabled(5) > 7.2 - 1e-9 && firstToolEnabled(5) < 7.2 + 1e-9,
              "five trays enable the first tool at 7.2 s");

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

// The fifteen spots of the leg, 1 to 15, each at its place in the leg
// picture (local).
using Spots = std::array<engine::Vec2, 16>;

namespace level1 {

// Spot n's place in the leg picture.
constexpr Spots kSpots = {{
    {},
    {661, 247},
    {371, 710},
    {624, 495},
    {169, 523},
    {615, 456},
    {194, 704},
    {524, 586},
    {362, 667},
    {686, 329},
    {179, 301},
    {494, 464},
    {351, 547},
    {582, 346},
    {310, 361},
    {437, 293},
}};
// The targets over the spots that stage 1 treats, 1 to 7: target n over
// spot n. The later stages treat the others.
constexpr engine::Vec2 kTargets[] = {
    {}, {665, 247}, {371, 730}, {630, 510}, {169, 523}, {615, 456}, {194, 704}, {524, 586},
};
constexpr int kTargetCount = static_cast<int>(std::size(kTargets)) - 1;

// The tools' numbers, tray order.
enum : int { kInjection = 1, kIce, kCotton, kPlucker, kShower, kToolEnd };

// Tool k in tray k: {picture, home, resting and working angle, probe offset,
// hint, hidden while held}, {what it does, the spots it treats with their
// bursts, opacity step and floor, looping sound, hand-over delay}.
constexpr Tool kTools[kToolEnd] = {
    {},
    {{"Tool1_injection.png", {264, 103}, 0, -100, {-30, 130}, "level6_hint_1.png"},
     {Kind::Touch, {{1, kSpots[1]}}, 0, 0, nullptr, 2.0}},
    {{"Tool2_ice.png", {258, 124}, 0, 0, {0, 0}, "level6_hint_2.png"},
     {Kind::Touch, {{2, {375, 708}}, {3, {632, 510}}}, 0, 0, nullptr, 2.0}},
    {{"Tool3_cotton.png", {261, 111}, 0, -75, {-10, 80}, "level6_hint_3.png"},
     {Kind::Rub, {{4, {167, 520}}}, 5, 0, "nepkin_move.mp3", 0.6}},
    {{"Tool4_plucker.png", {261, 111}, 0, -50, {30, 80}, "level6_hint_11.png"},
     {Kind::Pluck, {{5, kSpots[5]}}, 3, 100, nullptr, 0.8}},
    {{"Tool5_shower.png", {261, 111}, 0, 0, {-90, 100}, "level6_hint_4.png", true},
     {Kind::Hang, {{6, kSpots[6]}, {7, kSpots[7]}}, 1, 0, "sparysound.mp3", 0.5}},
};
static_assert(isWhole(kTools));
constexpr int kToolCount = toolCount(kTools);
constexpr Completion kCompletion{1.8, 1.7};

}  // namespace level1

namespace level2 {

// Stage 1's spots where stage 1 left them: the ones it treated keep their
// heights far to the right, out of sight; the others stay where they were.
constexpr engine::Vec2 kTreatedAway{1111000, 0};
constexpr Spots afterStage1() {
    Spots spots = level1::kSpots;
    for (int n = 1; n <= level1::kTargetCount; ++n) spots[n] = spots[n] + kTreatedAway;
    return spots;
}

// The spots in the leg's own space. Target k lies over spot k + 7, at the
// same place in design units; target 8 is the wound, spot 15.
constexpr Spots kSpots = afterStage1();
static_assert(kSpots[1] == engine::Vec2(1111661, 247) && kSpots[8] == engine::Vec2(362, 667));
constexpr int kTargetCount = 15 - level1::kTargetCount;  // one over each spot stage 1 left

// Tool k in tray k: {picture, home, resting and working angle, probe offset,
// hint, hidden while held, picture while held}, {the targets it treats with
// what it does, the targets it treats with their bursts, opacity step and
// floor, looping sound, hand-over delay}. The tube and the thread have no
// working angle: the tube hides (the tube in the hand follows the finger)
// and the thread changes its picture. The covering ends the stage without
// a burst.
enum : int { kTube = 1, kScraper, kSpray, kThread, kCovering, kToolEnd };
constexpr Tool kTools[kToolEnd] = {
    {},
    {{"panel_tube.png", {264, 103}, 0, 0, {-30, 80}, "level6_hint_6.png", true},
     {Kind::Dab, {{1, {363, 658}}, {2, {686, 323}}}, 0, 0, nullptr, 2.0}},
    {{"panel_tool_6.png", {258, 124}, -60, 8, {-10, 50}, "level6_hint_9.png"},
     {Kind::Touch, {{3, {233, 252}}, {4, {459, 415}}}, 0, 0, nullptr, 2.0}},
    {{"Tool7_panel.png", {261, 111}, 0, -75, {-10, 80}, "level6_hint_5.png"},
     {Kind::Touch, {{5, kSpots[12]}, {6, kSpots[13]}, {7, {282, 277}}}, 0, 0, nullptr, 0.6}},
    {{"panel_thread.png", {261, 111}, 0, 0, {0, 0}, "level6_hint_7.png", false, "use_thread.png"},
     {Kind::Stitch, {{8, {437, 292}}}, 0, 0, nullptr, 1.3}},
    {{"last_panel_tool.png", {261, 111}, 0, -100, {-30, 20}, "level6_hint_8.png"},
     {Kind::Cover, {{8, {}}}, 0, 0, nullptr, 2.6}},
};
static_assert(isWhole(kTools));
constexpr int kToolCount = toolCount(kTools);
constexpr Completion kCompletion{3.6, 3.6};
// The spray's hand-over starts this long after its last spot, once the
// spray there has played.
constexpr double kSprayHandsOverAfter = 2.5;

// Where the wound's target moves once stitched: lower for the second
// stitch, then higher for the covering.
constexpr engine::Vec2 kSecondStitch{440, 269};
constexpr engine::Vec2 kCoveredAt{430, 329};

}  // namespace level2

namespace level3 {

// The x-ray and the wiping tool; the shower is no tray's.
enum : int { kXRay = 1, kWipingTool, kToolEnd };
constexpr Tool kTools[kToolEnd] = {
    {},
    {{"level3_x_ray.png", {264, 123}, 0, 0, {0, 0}, ""}, {Kind::Tap}},
    {{"level3_panal_tools.png", {258, 124}, 0, -80, {0, 0}, ""}, {Kind::Wipe, {}, 0, 0, nullptr, 0.6}},
};
static_assert(isWhole(kTools));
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
