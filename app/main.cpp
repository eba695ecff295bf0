// The desktop entry of the game: reads the command line and runs the game
// in a window or headless.
#include <cstdio>
#include <optional>
#include <random>

#include "app/start_up.h"
#include "bridge/desktop_bridge.h"
#include "engine/application.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/backend/run_options.h"
#include "engine/backend/sdl/window_module.h"
#include "engine/trace.h"
#include "screens/common/sound_effects.h"

namespace {

// The gate's keys click like the game's buttons, and are silent when muted.
bridge::GateSettings gateSettings(std::uint32_t seed) {
    return {seed, [] { playSoundEffect("click.mp3"); }};
}

// Out of the game through the platform: the browser in the window; a
// headless run only traces the link.
bool openLinkOnPlatform(const std::string& url) { return engine::Application::instance()->openURL(url); }

// In the window, sharing asks a grown-up on the game's own screen, with new
// numbers every run, and then opens the browser. Headless runs ask only
// with --gate, their numbers from --seed so that a replay can answer them.
// Otherwise sharing is only logged.
std::optional<bridge::DesktopBridge> sharingBridge(const engine::RunOptions& options) {
    if (!options.headless)
        return bridge::DesktopBridge(openLinkOnPlatform, gateSettings(std::random_device{}()));
    if (options.gate) return bridge::DesktopBridge(openLinkOnPlatform, gateSettings(options.seed));
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::parseRunOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "pedimora: %s\n%s", error.c_str(), engine::usageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::usageText().c_str(), stdout);
        return 0;
    }
    if (options.trace)
        engine::setTraceSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    const engine::StartUpHook startUp = [] { nativeStartUp(nullptr, nullptr); };
    std::optional<bridge::DesktopBridge> sharing = sharingBridge(options);
    if (sharing) bridge::setCurrent(&*sharing);
    const int exitCode =
        options.headless ? engine::runHeadless(options, startUp) : engine::runInWindow(options, startUp);
    bridge::setCurrent(nullptr);
    return exitCode;
}
