// --stats: one line a second of game time, and a new line whenever the
// screen shown changes, each with the figures of the frames in it.
#include "engine/backend/run_stats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double kTick = 1.0 / 60;
constexpr Size kScreen{100, 100};

// Lines written to a stream in memory.
class Printed {
public:
    Printed() : out_(open_memstream(&text_, &size_)) {}
    ~Printed() {
        if (out_) std::fclose(out_);
        std::free(text_);
    }
    std::FILE* stream() { return out_; }
    std::vector<std::string> lines() {
        std::fflush(out_);
        std::vector<std::string> lines;
        std::istringstream in(std::string(text_, size_));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* out_;
};

// A list that fills `screens` of the 100x100 screen with one quad of
// plain colour (no texture, so no texture switch).
DrawList listFilling(float screens) {
    DrawList list;
    const float height = 100 * screens;
    Vertex corners[4];
    corners[1].position = {100, 0};
    corners[2].position = {100, height};
    corners[3].position = {0, height};
    list.addQuad(nullptr, BlendMode::Alpha, corners);
    return list;
}

// Plays ticks, each shown as a frame, on one screen.
void play(RunStats& stats, int* tick, int ticks, const std::string& screen, float screens) {
    for (int i = 0; i < ticks; ++i) {
        stats.tickStepped(++*tick * kTick, screen);
        stats.frameShown(listFilling(screens), true);
    }
}

TEST(RunStats, ALineEachSecondAndOneMoreWhenTheScreenChanges) {
    Printed printed;
    {
        RunStats stats(kScreen, kScreen, printed.stream());
        int tick = 0;
        play(stats, &tick, 90, "Home", 0.5f);
        play(stats, &tick, 30, ">Level", 1.0f);  // to 2.00 s
        play(stats, &tick, 15, "Level", 0.25f);
    }
    using ::testing::StartsWith;
    EXPECT_THAT(printed.lines(),
                ::testing::ElementsAre(
                    StartsWith("stats 0.00-1.00 Home ticks 60 frames 60 drawn 60 calls 1.0 triangles 2.0 "
                               "switches 0.0 fill 0.50 max 0.50"),
                    StartsWith("stats 1.00-1.50 Home ticks 30 frames 30 "),
                    StartsWith("stats 1.50-2.00 >Level ticks 30 frames 30 drawn 30 calls 1.0 triangles 2.0 "
                               "switches 0.0 fill 1.00 max 1.00"),
                    StartsWith("stats 2.00-2.25 Level ticks 15 frames 15 ")));
}

TEST(RunStats, AveragesOverTheFramesShownAndKeepsTheMostFilled) {
    Printed printed;
    {
        RunStats stats(kScreen, kScreen, printed.stream());
        // Two ticks a frame, as a window does when it falls behind; one of
        // the frames not drawn, as headless.
        stats.tickStepped(kTick, "Home");
        stats.tickStepped(2 * kTick, "Home");
        stats.frameShown(listFilling(0.5f), true);
        stats.tickStepped(3 * kTick, "Home");
        stats.tickStepped(4 * kTick, "Home");
        stats.frameShown(listFilling(1.0f), false);
    }
    EXPECT_THAT(printed.lines(),
                ::testing::ElementsAre("stats 0.00-0.07 Home ticks 4 frames 2 drawn 1 calls 1.0 "
                                       "triangles 2.0 switches 0.0 fill 0.75 max 1.00"));
}

}  // namespace
