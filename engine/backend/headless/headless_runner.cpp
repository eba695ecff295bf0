#include "engine/backend/headless/headless_runner.h"

#include <cstdio>

#include "engine/backend/desktop/desktop_paths.h"
#include "engine/backend/game_shape.h"
#include "engine/backend/headless/screenshot_module.h"
#include "engine/printable_line.h"

namespace engine {

int runHeadless(const RunOptions& options, const StartUpHook& startUp) {
    Platform platform;
    platform.assetRoot = findAssetRoot();
    platform.viewTitle = "headless";
    platform.openLink = [](const std::string&) { return true; };
    std::string error;
    // A screenshot is the game's frame, at the shape it plays at: no bars.
    if (!options.screenshots.empty() &&
        !openScreenshotRenderer(gameShapeWithin(options.size), &platform.renderer, &error))
        std::fprintf(stderr, "pedimora: %s: screenshots will fail\n", printableLine(error).c_str());
    return runGame(std::move(platform), options, startUp);
}

}  // namespace engine
