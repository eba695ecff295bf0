// The window module's entry: the platform of a desktop window, and its
// frame loop. Built into the module only.
#include <SDL.h>

#include "engine/backend/desktop/desktop_paths.h"
#include "engine/backend/sdl/sdl_audio_driver.h"
#include "engine/backend/sdl/sdl_browser.h"
#include "engine/backend/sdl/sdl_locales.h"
#include "engine/backend/sdl/sdl_paths.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/backend/sdl/window_module.h"

using namespace engine;

int pedimoraRunInWindow(const RunOptions* options, const StartUpHook* startUp) {
    SdlWindow window(options->size);
    Platform platform;
    platform.assetRoot = findAssetRoot();
    platform.store.path = findStorePath(&platform.store.unkept);
    platform.openAudio = [&](const std::string& assetRoot) {
        return SdlAudioDriver::open(assetRoot,
                                    [&](std::function<void()> work) { window.post(std::move(work)); });
    };
    platform.openSurface = [&](const ContextAttributes& attributes) { return window.open(attributes); };
    platform.showSurface = [&](const std::string& title) { window.show(title); };
    platform.renderer.draw = [&](const DrawList& drawList) { window.draw(drawList); };
    platform.renderer.present = [&] { window.present(); };
    platform.renderer.capture = [&](const DrawList& drawList, Image* image) {
        return window.capture(drawList, image);
    };
    platform.openLink = openUrlInBrowser;
    platform.preferredLanguages = preferredLocales();
    platform.clock = [] {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };

    GameRun run(std::move(platform), *options, *startUp);
    if (!run.open()) return run.exitCode();
    run.launch();
    for (;;) {
        window.pushEvents(run);
        const Frame frame = run.runFrame();
        if (frame == Frame::Ended) break;
        // Nothing was due: wait a little, and longer while in the background.
        if (frame == Frame::Waited) SDL_Delay(window.inBackground() ? 50 : 1);
    }
    return run.exitCode();
}
