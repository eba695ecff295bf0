// The desktop entry of the game: reads the command line and runs the game
// in a window or headless.
#include <cstdio>

#include "app/engine_demo.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/backend/run_options.h"
#include "engine/backend/sdl/sdl_runner.h"
#include "engine/trace.h"

namespace {
// Creates the one application object; the engine's application base keeps
// it as the process-wide instance for the rest of the run.
void startUp() { new EngineDemoApplication(); }
}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::parseRunOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pedimora: %s\n%s", error.c_str(), engine::usageText().c_str());
        return 2;
    }
    if (options.trace) engine::setTraceSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    return options.headless ? engine::runHeadless(options, startUp) : engine::runInWindow(options, startUp);
}
