#include "app/game_entry.h"

#include <cstdio>
#include <optional>
#include <random>

#include "app/start_up.h"
#include "bridge/desktop_bridge.h"
#include "engine/application.h"
#include "engine/printable_line.h"
#include "engine/trace.h"
#include "screens/common/sound_effects.h"

namespace {

// The gate's keys click like the game's buttons, and are silent when muted.
bridge::GateSettings gateSettings(std::uint32_t seed) {
    return {seed, [] { playSoundEffect("click.mp3"); }};
}

// Out of the game through the platform: the browser, or a new tab in the
// page; a headless run only traces the link.
bool openLinkOnPlatform(const std::string& url) { return engine::Application::instance()->openURL(url); }

std::optional<bridge::DesktopBridge> sharingBridge(const engine::RunOptions& options) {
    if (!options.headless)
        return bridge::DesktopBridge(openLinkOnPlatform, gateSettings(std::random_device{}()));
    if (options.gate) return bridge::DesktopBridge(openLinkOnPlatform, gateSettings(options.seed));
    return std::nullopt;
}

}  // namespace

int refuseOptions(const std::string& error) {
    std::fprintf(stderr, "pedimora: %s\n%s", engine::printableLine(error).c_str(),
                 engine::usageText().c_str());
    return 2;
}

int playGame(const std::vector<std::string>& arguments, const PlayOnPlatform& play) {
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    engine::RunOptions options;
    std::string error;
    if (!engine::parseRunOptions(static_cast<int>(argv.size()), argv.data(), &options, &error))
        return refuseOptions(error);
    if (options.help) {
        std::fputs(engine::usageText().c_str(), stdout);
        return 0;
    }
    if (options.trace)
        engine::setTraceSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    static std::optional<bridge::DesktopBridge> sharing;
    sharing = sharingBridge(options);
    if (sharing) bridge::setCurrent(&*sharing);
    return play(options, [] { nativeStartUp(nullptr, nullptr); });
}
