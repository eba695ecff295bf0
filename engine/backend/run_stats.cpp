#include "engine/backend/run_stats.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "engine/letterbox_bars.h"

namespace engine {

namespace {
// Ticks are sums of 1/60 s: the 60th tick may read 0.9999999 s.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void RunStats::firstFramePresented() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(out_, "stats first-frame %ld.%06ld\n", static_cast<long>(now.tv_sec), now.tv_nsec / 1000);
    std::fflush(out_);
}

void RunStats::tickStepped(double now, const std::string& screen) {
    const bool newSecond = std::floor(now - kTimeTolerance) > std::floor(start_ + kTimeTolerance);
    if (ticks_ > 0 && (screen != shown_ || newSecond)) flush();
    if (ticks_ == 0) shown_ = screen;
    ++ticks_;
    end_ = now;
}

void RunStats::frameShown(const DrawList& drawList, bool drawn) {
    const DrawCost game = measureDrawCost(drawList, visible_);
    const DrawCost bars =
        measureDrawCost(letterboxBars(drawList, visible_, screenAround(visible_, screen_)), screen_);
    DrawCost cost;
    cost.drawCalls = game.drawCalls + bars.drawCalls;
    cost.triangles = game.triangles + bars.triangles;
    cost.textureSwitches = game.textureSwitches + bars.textureSwitches;
    const double gameShare = static_cast<double>(visible_.width) * visible_.height /
                             (static_cast<double>(screen_.width) * screen_.height);
    cost.screensFilled = game.screensFilled * gameShare + bars.screensFilled;
    ++frames_;
    drawn_ += drawn;
    calls_ += static_cast<double>(cost.drawCalls);
    triangles_ += static_cast<double>(cost.triangles);
    switches_ += static_cast<double>(cost.textureSwitches);
    fill_ += cost.screensFilled;
    maxFill_ = std::max(maxFill_, cost.screensFilled);
}

void RunStats::flush() {
    if (ticks_ > 0 || frames_ > 0) {
        const double frames = std::max<long>(frames_, 1);
        std::fprintf(
            out_,
            "stats %.2f-%.2f %s ticks %ld frames %ld drawn %ld calls %.1f triangles %.1f switches %.1f "
            "fill %.2f max %.2f\n",
            start_, end_, shown_.c_str(), ticks_, frames_, drawn_, calls_ / frames, triangles_ / frames,
            switches_ / frames, fill_ / frames, maxFill_);
        std::fflush(out_);
    }
    start_ = end_;
    ticks_ = frames_ = drawn_ = 0;
    calls_ = triangles_ = switches_ = fill_ = maxFill_ = 0;
}

}  // namespace engine
