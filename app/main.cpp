// The desktop entry of the game: reads the command line and runs the game
// in a window or headless.
#include <cstdio>
#include <random>

#include "app/start_up.h"
#include "bridge/desktop_bridge.h"
#include "bridge/gate_overlay.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/backend/run_options.h"
#include "engine/backend/sdl/sdl_browser.h"
#include "engine/backend/sdl/sdl_runner.h"
#include "engine/trace.h"

namespace {

// In the window, sharing asks a grown-up first, on the game's own screen,
// and then opens the browser.
bridge::DesktopPlatform windowPlatform() {
    bridge::DesktopPlatform platform;
    platform.ask = bridge::askOnScreen;
    platform.openUrl = engine::openUrlInBrowser;
    platform.seed = [] { return std::random_device{}(); };
    return platform;
}

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::parseRunOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pedimora: %s\n%s", error.c_str(), engine::usageText().c_str());
        return 2;
    }
    if (options.trace) engine::setTraceSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    const auto startUp = [] { nativeStartUp(nullptr, nullptr); };
    if (options.headless) return engine::runHeadless(options, startUp);
    bridge::DesktopBridge desktop(windowPlatform());
    bridge::setCurrent(&desktop);
    const int exitCode = engine::runInWindow(options, startUp);
    bridge::setCurrent(nullptr);
    return exitCode;
}
