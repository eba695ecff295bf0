// run_options.h - the command line of the game binary.
//
//   pedimora [--size WxH] [--headless --until T] [--replay FILE]
//            [--record FILE] [--trace] [--dump-scene T]...
//            [--screenshot T:FILE.png]... [--seed N]
//
// Both backends take the same options; see usageText() for each one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Screenshot {
    double time;
    std::string path;
};

struct RunOptions {
    Size size{600, 800};             // visible size in points
    bool headless = false;           // no window, no sound, virtual clock
    double until = -1;               // game seconds to run; < 0: until closed
    std::string replayPath;          // touches to play
    std::string recordPath;          // where to write the player's touches
    bool trace = false;              // engine events on standard output
    std::vector<double> sceneDumps;  // times to print the scene graph
    std::vector<Screenshot> screenshots;
    std::uint32_t seed = 1;          // particle random numbers
};

// On a bad option returns false with the reason in *error.
bool parseRunOptions(int argc, const char* const* argv, RunOptions* options, std::string* error);
std::string usageText();

}  // namespace engine
