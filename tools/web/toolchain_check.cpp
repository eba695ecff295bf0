// toolchain_check.cpp - the game's core compiled with emcc, run under node.
//
// A check of the browser toolchain, not a backend: it proves that the
// engine core, the bridge and the screens build with Emscripten against the
// libraries made from Debian's sources, and that they play the same game as
// the native build. It takes the game's own command line and plays it with
// the game run (engine/backend/game_run.h) on a platform as bare as a
// headless run's: the virtual clock, the silent recording audio driver,
// the store in memory and no drawing, so its trace can be compared line for
// line with `pedimora --headless ... --trace` (tools/web/compare-traces).
//
// The real file system is reached through node (NODERAWFS), so replay files
// and the build tree's assets are read where they are.
#include <cstdio>

#include "app/start_up.h"
#include "engine/backend/game_run.h"
#include "engine/backend/run_options.h"
#include "engine/trace.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string error;
    if (!engine::parseRunOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "toolchain_check: %s\n%s", error.c_str(), engine::usageText().c_str());
        return 2;
    }
    // There is no window here: only the virtual clock, which needs an end.
    if (options.until < 0) {
        std::fprintf(stderr, "toolchain_check: --until is needed\n");
        return 2;
    }
    if (options.trace)
        engine::setTraceSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });

    // No frame is drawn, so a screenshot is logged as failed.
    engine::Platform platform;
    platform.assetRoot = PEDIMORA_ASSET_DIR;
    platform.viewTitle = "node";
    return engine::runGame(std::move(platform), options, [] { nativeStartUp(nullptr, nullptr); });
}
