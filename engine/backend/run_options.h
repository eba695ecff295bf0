// run_options.h - the command line of the game binary.
//
//   pedimora [--help] [--size WxH] [--headless --until T] [--replay FILE]
//            [--record FILE] [--trace] [--dump-scene T]... [--dump-scene-every T]
//            [--screenshot T:FILE.png]... [--seed N] [--gate] [--lang CODE] [--stats]
//
// Both backends take the same options; see usageText() for each one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

// The latest time --until, --dump-scene and --screenshot take: a day of game
// time is longer than any soak run, and a headless run reaches it in
// seconds; a time beyond it is more likely a slip than a wish, and one as
// large as 1e308 would never end.
constexpr double kLongestRunSeconds = 86400;

// The sides a visible size may have, in points, by --size or from the
// platform's screen (Platform::visibleSize).
constexpr int kSmallestVisibleSide = 16, kLargestVisibleSide = 8192;

struct Screenshot {
    double time;
    std::string path;
};

struct RunOptions {
    Size size{600, 800};             // visible size in points
    bool sizeNamed = false;          // by --size: it wins over the platform's (platform.h)
    bool headless = false;           // no window, no sound, virtual clock
    double until = -1;               // game seconds to run; < 0: until closed
    std::string replayPath;          // touches to play
    std::string recordPath;          // where to write the touches played
    bool trace = false;              // engine events on standard output
    std::vector<double> sceneDumps;  // times to print the scene graph
    double sceneDumpEvery = 0;       // seconds between scene dumps from time 0; 0: none
    std::vector<Screenshot> screenshots;
    std::uint32_t seed = 1;  // particle random numbers; headless, the gate's too
    bool gate = false;       // headless: sharing asks the parental gate too
    std::string language;    // --lang: a code of knownLanguages() (languages.h); "": the platform's choice
    bool stats = false;      // what the frames cost, each second (run_stats.h)
    bool help = false;       // --help or -h: print the usage, run nothing
};

// On a bad option returns false with the reason in *error. Sizes and seeds
// are digits only (no sign, no spaces), and times at most
// kLongestRunSeconds. A scene dump or screenshot asked for later than
// --until is refused too: it would never be taken.
bool parseRunOptions(int argc, const char* const* argv, RunOptions* options, std::string* error);
std::string usageText();
// True for the options followed by a value ("--size", ...), false for the
// switches ("--trace", ...) and for what is no option at all.
bool runOptionTakesValue(const std::string& option);

}  // namespace engine
