// run_stats.h - what the frames of a run cost, for --stats.
//
// The game run hands every frame it shows to frameShown() with the draw
// list it built for it; the stats print one line on standard output for
// each second of game time, and a line sooner when the screen shown
// changes, so no line mixes two screens:
//
//   stats 12.00-13.00 Level_1 ticks 60 frames 60 drawn 60 calls 14.0 triangles 52.0 switches 13.0 fill 1.62
//   max 1.70
//
// From START to END seconds of game time, on the scene named (">NAME" while
// a transition brings that scene in), the game stepped TICKS ticks and
// showed FRAMES frames, of which the renderer drew DRAWN (a headless run
// draws none; its lists are measured all the same). CALLS, TRIANGLES and
// SWITCHES are the draw calls, triangles and texture switches a frame,
// on average; FILL is the pixels a frame covers, as a multiple of the
// screen, on average and at most (draw_list.h, measureDrawCost). On a
// screen of another shape than the game's, the letterbox's bars count too
// (letterbox_bars.h), and so does their share of the calls, triangles and
// switches; the screen is then the whole screen, bars and all.
#pragma once

#include <cstdio>
#include <string>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace engine {

class RunStats {
public:
    // Lines go to `out`; the game's area is the visible size, in the
    // middle of a screen of `screen` points.
    RunStats(Size visible, Size screen, std::FILE* out) : visible_(visible), screen_(screen), out_(out) {}
    // Prints what is left.
    ~RunStats() { flush(); }
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;

    // The first frame has been presented, now.
    void firstFramePresented();
    // One tick stepped, at game time `now` (after the tick).
    void tickStepped(double now, const std::string& screen);
    // A frame shown with this list; `drawn` when the renderer drew it.
    void frameShown(const DrawList& drawList, bool drawn);

private:
    // Prints the span's line, if it has anything, and starts a new span.
    void flush();

    Size visible_, screen_;
    std::FILE* out_;
    std::string shown_;  // the span's screen
    double start_ = 0, end_ = 0;
    long ticks_ = 0, frames_ = 0, drawn_ = 0;
    double calls_ = 0, triangles_ = 0, switches_ = 0, fill_ = 0, maxFill_ = 0;
};

}  // namespace engine
