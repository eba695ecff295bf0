// The desktop entry of the game: reads the command line and runs the game
// in a window or headless.
#include <cstdio>

#include "app/start_up.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/backend/run_options.h"
#include "engine/backend/sdl/sdl_runner.h"
#include "engine/trace.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::parseRunOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pedimora: %s\n%s", error.c_str(), engine::usageText().c_str());
        return 2;
    }
    if (options.trace) engine::setTraceSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    const auto startUp = [] { nativeStartUp(nullptr, nullptr); };
    return options.headless ? engine::runHeadless(options, startUp) : engine::runInWindow(options, startUp);
}
