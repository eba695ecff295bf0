#include "engine/backend/web/page_run.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>

#include "engine/backend/web/letterbox.h"
#include "engine/backend/web/open_link.h"
#include "engine/backend/web/page_languages.h"
#include "engine/backend/web/page_script.h"
#include "engine/backend/web/page_visibility.h"
#include "engine/backend/web/web_audio_driver.h"
#include "engine/backend/web/web_input.h"
#include "engine/backend/web/web_store.h"
#include "engine/backend/web/webgl_renderer.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
// A page frame of the virtual clock runs frames for this long before it
// lets the browser breathe.
constexpr double kVirtualFrameMilliseconds = 12;

class PageRun {
public:
    explicit PageRun(const RunOptions& options);
    int start(const StartUpHook& startUp);

private:
    static void frameCallback(void* run) { static_cast<PageRun*>(run)->frame(); }
    Platform platform();
    void launch();
    void frame();
    void finish();

    const RunOptions options_;
    std::unique_ptr<WebGlRenderer> renderer_;
    WebAudioDriver* audio_ = nullptr;  // owned by the director
    std::unique_ptr<GameRun> run_;
    bool launched_ = false;
    std::unique_ptr<WebInput> input_;
    std::unique_ptr<PageVisibility> visibility_;
};

PageRun::PageRun(const RunOptions& options) : options_(options) {}

Platform PageRun::platform() {
    Platform platform;
    platform.assetRoot = "/assets";
    // Each pack is checked by its SHA-256 as it arrives (site/packs.js), and
    // its pictures are decoded by the page, which hands them to the renderer.
    platform.filesChecked = true;
    // Headless too: the page fetched the words of the language it chose
    // (site/packs.js), so the game shows that one.
    platform.preferredLanguages = pageLanguages();
    // The page fetches the packs of files as the game plays (site/packs.js).
    platform.sceneReady = pageHasSceneFiles;
    // The page is the view, as the surface is on a phone: the application
    // makes none of its own.
    platform.viewTitle = "Pedimora";
    platform.openSurface = [this](const ContextAttributes& attributes) {
        renderer_ = WebGlRenderer::create(kCanvas, attributes);
        if (!renderer_) std::fprintf(stderr, "pedimora: this browser has no WebGL\n");
        return renderer_ != nullptr;
    };
    platform.renderer.capture = [this](const DrawList& list, Image* image) {
        renderer_->draw(list, run_->visibleSize());
        return renderer_->readPixels(image);
    };
    if (options_.headless) {
        // As on the desktop, a headless run only traces the link.
        platform.openLink = [](const std::string&) { return true; };
        return platform;
    }

    platform.visibleSize = visibleSizeOfTheWindow(pageWindowPixels());
    platform.openLink = openLinkInNewTab;
    platform.store = webStore();
    platform.openAudio = [this](const std::string& assetRoot) -> std::unique_ptr<AudioDriver> {
        std::unique_ptr<WebAudioDriver> audio = WebAudioDriver::open(assetRoot);
        audio_ = audio.get();
        return audio;
    };
    // The browser shows what was drawn when the frame callback returns.
    platform.renderer.draw = [this](const DrawList& list) { renderer_->draw(list, run_->visibleSize()); };
    platform.clock = [] { return emscripten_get_now() / 1000; };
    return platform;
}

// The run opens (the canvas, Web Audio, the director) while the first pack
// is still coming, and launches on the first page frame that finds it here:
// on a phone's network that work is done before the last byte, not after.
int PageRun::start(const StartUpHook& startUp) {
    run_ = std::make_unique<GameRun>(platform(), options_, startUp);
    showRunToPage(run_.get());
    if (!run_->open()) return run_->exitCode();
    emscripten_set_main_loop_arg(frameCallback, this, 0, EM_FALSE);
    return 0;
}

void PageRun::launch() {
    run_->launch();
    launched_ = true;
    tellPageFirstFrame();
    // After launching: a page opened in a background tab goes to the
    // background at once, over the launched game.
    if (!options_.headless) {
        input_ = std::make_unique<WebInput>(
            kCanvas, run_->visibleSize(),
            [this](TouchPhase phase, int finger, Vec2 at) { run_->touch(phase, finger, at); });
        // The app's own callbacks stop the game and the music; the page
        // then goes silent as a whole, and comes back the other way round.
        visibility_ = std::make_unique<PageVisibility>(
            [this] {
                run_->enterBackground();
                if (audio_) audio_->holdOutput(true);
            },
            [this] {
                if (audio_) audio_->holdOutput(false);
                run_->enterForeground();
            });
    }
}

void PageRun::frame() {
    if (!launched_) {
        if (pageHasFirstFiles()) launch();
        return;
    }
    const double start = emscripten_get_now();
    Frame shown = run_->runFrame();
    while (options_.headless && shown != Frame::Ended &&
           emscripten_get_now() - start < kVirtualFrameMilliseconds)
        shown = run_->runFrame();
    if (shown == Frame::Ended) finish();
}

void PageRun::finish() {
    emscripten_cancel_main_loop();
    input_.reset();
    visibility_.reset();
    std::fflush(stdout);
    std::fflush(stderr);
    tellPageFinished(run_->exitCode());
}

}  // namespace

int runInPage(const RunOptions& options, const StartUpHook& startUp) {
    // The run outlives main(): the page's frames call it from then on.
    static std::unique_ptr<PageRun> page;
    page = std::make_unique<PageRun>(options);
    return page->start(startUp);
}

}  // namespace engine
