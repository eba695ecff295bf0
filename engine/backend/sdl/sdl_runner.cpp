#include "engine/backend/sdl/sdl_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/application.h"
#include "engine/backend/run_session.h"
#include "engine/backend/sdl/sdl_audio_driver.h"
#include "engine/backend/sdl/sdl_paths.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/view.h"

namespace engine {

namespace {

// The mouse is finger 0; real fingers get 1, 2, ... while they are down.
constexpr int kMouseFinger = 0;

class WindowRun {
public:
    explicit WindowRun(const RunOptions& options) : options_(options) {}
    ~WindowRun();
    int run(const std::function<void()>& startUpHook);

private:
    bool openWindow();
    void handle(const SDL_Event& event);
    void touch(TouchPhase phase, int finger, Vec2 sdlLogical);
    int fingerNumber(SDL_FingerID id, bool allocate);
    void goToBackground();
    void comeToForeground();
    void showFrameRate(double seconds);

    const RunOptions& options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Director> director_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<RunSession> session_;
    DrawList drawList_;
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool quit_ = false;
    std::string title_ = "Pedimora";
    int framesSinceStats_ = 0;
    double statsClock_ = 0;
};

WindowRun::~WindowRun() {
    session_.reset();
    renderer_.reset();
    director_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WindowRun::openWindow() {
    const ContextAttributes attributes = View::contextAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Hidden until launching has given the window its title.
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(options_.size.width), static_cast<int>(options_.size.height),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return false;
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (sdlRenderer_ == nullptr) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer_ == nullptr) return false;
    // Letterboxing: the visible size keeps its shape whatever the window's.
    SDL_RenderSetLogicalSize(sdlRenderer_, static_cast<int>(options_.size.width),
                             static_cast<int>(options_.size.height));
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    return true;
}

int WindowRun::run(const std::function<void()>& startUpHook) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "pedimora: no display: %s\n", SDL_GetError());
        return 1;
    }
    startUpHook();
    Application* app = Application::instance();
    app->initContextAttributes();
    if (!openWindow()) {
        std::fprintf(stderr, "pedimora: cannot open the window: %s\n", SDL_GetError());
        return 1;
    }

    const std::string assetRoot = findAssetRoot();
    DirectorSettings settings;
    settings.visibleSize = options_.size;
    settings.assetRoot = assetRoot;
    settings.storePath = findStorePath();
    settings.audioDriver = SdlAudioDriver::open(assetRoot);
    settings.seed = options_.seed;
    director_ = std::make_unique<Director>(std::move(settings));
    session_ = std::make_unique<RunSession>(options_, *director_,
                                            [this](Image* frame) { return renderer_->readPixels(frame); });
    std::string error;
    if (!session_->open(&error)) {
        std::fprintf(stderr, "pedimora: %s\n", error.c_str());
        return 1;
    }

    app->didFinishLaunching();
    if (const View* view = director_->view()) title_ = view->title();
    SDL_SetWindowTitle(window_, title_.c_str());
    SDL_ShowWindow(window_);

    // Fixed steps of the animation interval, as in headless runs, so the
    // game plays the same however fast the screen refreshes.
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0;
    director_->buildDrawList(drawList_);
    renderer_->draw(drawList_, director_->visibleSize());
    session_->afterFrame();
    while (!quit_ && !session_->finished()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        const double interval = director_->animationInterval();
        // After a long stall (a dragged window) do not race to catch up.
        owed = std::min(owed + elapsed, interval * 4);
        if (owed < interval || !director_->isAnimating()) {
            SDL_Delay(inBackground_ ? 50 : 1);
            continue;
        }
        while (owed >= interval && !session_->finished()) {
            owed -= interval;
            session_->beforeFrame();
            director_->tick(interval);
            director_->buildDrawList(drawList_);
            renderer_->draw(drawList_, director_->visibleSize());
            session_->afterFrame();
        }
        SDL_RenderPresent(sdlRenderer_);
        showFrameRate(elapsed);
    }
    return 0;
}

void WindowRun::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) goToBackground();
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) comeToForeground();
            break;
        case SDL_APP_WILLENTERBACKGROUND: goToBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: comeToForeground(); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            touch(TouchPhase::Began, kMouseFinger, Vec2(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(TouchPhase::Moved, kMouseFinger, Vec2(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            touch(TouchPhase::Ended, kMouseFinger, Vec2(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = event.type == SDL_FINGERDOWN;
            const int finger = fingerNumber(event.tfinger.fingerId, down);
            if (finger < 0) break;
            int width = 0, height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            float x = 0, y = 0;
            SDL_RenderWindowToLogical(sdlRenderer_, static_cast<int>(event.tfinger.x * static_cast<float>(width)),
                                      static_cast<int>(event.tfinger.y * static_cast<float>(height)), &x, &y);
            const TouchPhase phase = down ? TouchPhase::Began
                                          : event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            touch(phase, finger, Vec2(x, y));
            if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
            break;
        }
        default: break;
    }
}

int WindowRun::fingerNumber(SDL_FingerID id, bool allocate) {
    auto found = fingers_.find(id);
    if (found != fingers_.end()) return found->second;
    if (!allocate) return -1;
    const auto taken = [this](int number) {
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == number; });
    };
    int number = 1;
    while (taken(number)) ++number;
    fingers_[id] = number;
    return number;
}

void WindowRun::touch(TouchPhase phase, int finger, Vec2 sdlLogical) {
    // SDL's logical coordinates grow downwards; the engine's upwards.
    const Vec2 location(sdlLogical.x, director_->visibleSize().height - sdlLogical.y);
    session_->recordTouch(phase, finger, location);
    director_->handleTouch(phase, finger, location);
}

void WindowRun::goToBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    Application::instance()->didEnterBackground();
}

void WindowRun::comeToForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    Application::instance()->willEnterForeground();
}

void WindowRun::showFrameRate(double seconds) {
    if (!director_->isDisplayingStats()) return;
    ++framesSinceStats_;
    statsClock_ += seconds;
    if (statsClock_ < 1.0) return;
    char title[256];
    std::snprintf(title, sizeof title, "%s - %.0f fps", title_.c_str(), framesSinceStats_ / statsClock_);
    SDL_SetWindowTitle(window_, title);
    framesSinceStats_ = 0;
    statsClock_ = 0;
}

}  // namespace

int runInWindow(const RunOptions& options, const std::function<void()>& startUpHook) {
    WindowRun run(options);
    return run.run(startUpHook);
}

}  // namespace engine
