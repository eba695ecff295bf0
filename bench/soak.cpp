// soak.cpp - plays the whole game over and over for many hours of game time
// and reports the memory after each hour, so that a leak shows as growth.
//
//   build/bench/bench/soak [HOURS]      (default 30; about 4 s of CPU an hour)
//
// The game runs in this process on the virtual clock in frames of 1/60 s,
// as a headless run does, at 768x1024, with the silent recording audio
// driver and the recording bridge that tests use. One cycle plays
// tests/replays/whole_game_leg3_home.replay, which treats leg 3 and goes
// home from the result screen; the next cycle starts on that home screen.
//
// Each hour it prints the cycles played, the heap in use (glibc's count of
// allocated bytes, exact to the byte) and the resident set size (what the
// system gives the process, heap slack and all). It fails when a cycle did
// not reach the result screen, or when either figure at the end is more
// than 1 MB above where it stood after the first hour.
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "bridge/recording_bridge.h"
#include "engine/design_space.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/replay.h"
#include "engine/trace.h"
#include "engine/view.h"

using namespace engine;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr long kFramesPerHour = 3600L * kFramesPerSecond;
// The replay's last touch is at 105 s and home is back at 106.3 s.
constexpr long kFramesPerCycle = 108L * kFramesPerSecond;
constexpr double kAllowedGrowth = 1e6;  // bytes

// A replay event and the frame before whose tick a replay player hands it
// to the director (its time, give or take the player's slack).
struct TimedTouch {
    long frame;
    ReplayEvent event;
};

std::vector<TimedTouch> loadCycle() {
    const std::string path = std::string(PEDIMORA_SOURCE_DIR) + "/tests/replays/whole_game_leg3_home.replay";
    std::vector<ReplayEvent> events;
    std::string error;
    if (!loadReplay(path, &events, &error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        std::exit(2);
    }
    std::vector<TimedTouch> touches;
    for (const ReplayEvent& e : events)
        touches.push_back({static_cast<long>(std::ceil(e.time * kFramesPerSecond - 1e-4)), e});
    return touches;
}

double heapInUse() { return static_cast<double>(mallinfo2().uordblks); }

double residentSetSize() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int main(int argc, char** argv) {
    const long hours = argc > 1 ? std::atol(argv[1]) : 30;
    if (hours < 1) {
        std::fprintf(stderr, "usage: soak [HOURS]   (at least 1)\n");
        return 2;
    }
    const std::vector<TimedTouch> cycle = loadCycle();

    long resultScreens = 0;
    setLogSink([](const std::string&) {});
    setTraceSink([&](const std::string& line) {
        if (line.size() > 17 && line.compare(line.size() - 17, 17, " scene ShowScreen") == 0) ++resultScreens;
    });
    bridge::RecordingBridge bridge;
    bridge::setCurrent(&bridge);
    DirectorSettings settings;
    settings.visibleSize = {768, 1024};
    settings.assetRoot = PEDIMORA_ASSET_DIR;
    Director director(std::move(settings));
    director.setView(View::create("headless"));
    AppDelegate app;
    app.didFinishLaunching();

    std::printf("%5s %7s %14s %14s\n", "hour", "cycles", "heap bytes", "rss bytes");
    double heapAfterFirstHour = 0, residentAfterFirstHour = 0;
    std::size_t next = 0;
    for (long frame = 0; frame < hours * kFramesPerHour; ++frame) {
        const long inCycle = frame % kFramesPerCycle;
        if (inCycle == 0) next = 0;
        for (; next < cycle.size() && cycle[next].frame <= inCycle; ++next) {
            const ReplayEvent& e = cycle[next].event;
            director.handleTouch(e.phase, e.finger, designToPoints(e.design, director.visibleSize()));
        }
        director.tick(1.0 / kFramesPerSecond);
        if ((frame + 1) % kFramesPerHour == 0) {
            const long hour = (frame + 1) / kFramesPerHour;
            if (hour == 1) {
                heapAfterFirstHour = heapInUse();
                residentAfterFirstHour = residentSetSize();
            }
            std::printf("%5ld %7ld %14.0f %14.0f\n", hour, (frame + 1) / kFramesPerCycle, heapInUse(),
                        residentSetSize());
            std::fflush(stdout);
        }
    }

    bridge::setCurrent(nullptr);
    const long cycles = hours * kFramesPerHour / kFramesPerCycle;
    const double heapGrowth = heapInUse() - heapAfterFirstHour;
    const double residentGrowth = residentSetSize() - residentAfterFirstHour;
    std::printf(
        "growth after the first hour: heap %.0f bytes, rss %.0f bytes; result screens: %ld of %ld cycles\n",
        heapGrowth, residentGrowth, resultScreens, cycles);
    if (resultScreens < cycles) {
        std::fprintf(stderr, "soak: some cycles did not reach the result screen\n");
        return 1;
    }
    if (heapGrowth > kAllowedGrowth || residentGrowth > kAllowedGrowth) {
        std::fprintf(stderr, "soak: the memory grew by more than %.0f bytes\n", kAllowedGrowth);
        return 1;
    }
    return 0;
}
