#include "engine/backend/headless/headless_runner.h"

#include <cstdio>

#include "engine/application.h"
#include "engine/backend/headless/offscreen_frame.h"
#include "engine/backend/run_session.h"
#include "engine/backend/sdl/sdl_paths.h"
#include "engine/director.h"
#include "engine/view.h"

namespace engine {

int runHeadless(const RunOptions& options, const std::function<void()>& startUpHook) {
    startUpHook();
    Application* app = Application::instance();
    app->initContextAttributes();

    DirectorSettings settings;
    settings.visibleSize = options.size;
    settings.assetRoot = findAssetRoot();
    settings.seed = options.seed;
    Director director(std::move(settings));
    director.setView(View::create("headless"));

    std::unique_ptr<OffscreenFrame> frame;
    if (!options.screenshots.empty()) {
        frame = OffscreenFrame::create(options.size);
        if (!frame) std::fprintf(stderr, "pedimora: no off-screen surface: screenshots will fail\n");
    }
    RunSession session(options, director,
                       [&](Image* image) { return frame && frame->capture(director, image); });
    std::string error;
    if (!session.open(&error)) {
        std::fprintf(stderr, "pedimora: %s\n", error.c_str());
        return 1;
    }

    app->didFinishLaunching();
    session.afterFrame();
    while (!session.finished()) {
        session.beforeFrame();
        director.tick(director.animationInterval());
        session.afterFrame();
    }
    return 0;
}

}  // namespace engine
