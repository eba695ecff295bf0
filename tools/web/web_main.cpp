// web_main.cpp - the game's entry in the browser: the options from the
// page's address, the sharing bridge, and the page's run.
//
// The browser's counterpart of app/main.cpp, kept beside the toolchain
// check while the browser backend is being built; it belongs in app/ with
// the desktop's.
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "app/start_up.h"
#include "bridge/desktop_bridge.h"
#include "engine/application.h"
#include "engine/backend/run_options.h"
#include "engine/backend/web/page_run.h"
#include "engine/backend/web/page_script.h"
#include "engine/backend/web/query_arguments.h"
#include "engine/trace.h"
#include "screens/common/sound_effects.h"

namespace {

// The gate's keys click like the game's buttons, and are silent when muted.
bridge::GateSettings gateSettings(std::uint32_t seed) {
    return {seed, [] { playSoundEffect("click.mp3"); }};
}

// Out of the game through the platform: a new tab in the page; a headless
// run only traces the link.
bool openLinkOnPlatform(const std::string& url) { return engine::Application::instance()->openURL(url); }

// As on the desktop: the player's page asks a grown-up, with new numbers
// every visit, then opens the share page; a headless run asks only with
// --gate, its numbers from --seed.
std::optional<bridge::DesktopBridge> sharingBridge(const engine::RunOptions& options) {
    if (!options.headless)
        return bridge::DesktopBridge(openLinkOnPlatform, gateSettings(std::random_device{}()));
    if (options.gate) return bridge::DesktopBridge(openLinkOnPlatform, gateSettings(options.seed));
    return std::nullopt;
}

bool readOptions(engine::RunOptions* options) {
    std::vector<std::string> arguments;
    std::string error;
    bool ok = engine::argumentsFromQuery(engine::pageQuery(), &arguments, &error);
    if (ok) {
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        ok = engine::parseRunOptions(static_cast<int>(argv.size()), argv.data(), options, &error);
    }
    if (!ok) std::fprintf(stderr, "pedimora: %s\n%s", error.c_str(), engine::usageText().c_str());
    return ok;
}

}  // namespace

int main() {
    engine::RunOptions options;
    if (!readOptions(&options)) {
        engine::tellPageFinished(2);
        return 2;
    }
    if (options.help) {
        std::fputs(engine::usageText().c_str(), stdout);
        engine::tellPageFinished(0);
        return 0;
    }
    if (options.trace)
        engine::setTraceSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    // The bridge lives as long as the page: the run goes on after main().
    static std::optional<bridge::DesktopBridge> sharing = sharingBridge(options);
    if (sharing) bridge::setCurrent(&*sharing);
    const int exitCode = engine::runInPage(options, [] { nativeStartUp(nullptr, nullptr); });
    if (exitCode != 0) engine::tellPageFinished(exitCode);
    return exitCode;
}
