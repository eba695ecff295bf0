#include "engine/backend/sdl/sdl_window.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {
// The mouse is finger 0; real fingers get 1, 2, ... while they are down.
constexpr int kMouseFinger = 0;

// Without a display SDL falls back to drivers that draw nowhere; a window
// nobody sees is a failure, unless SDL_VIDEODRIVER asked for that driver.
bool isShown(const char* driver) {
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && name == asked;
}
}  // namespace

SdlWindow::~SdlWindow() {
    if (postedEvent_ != 0) {
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, postedEvent_, postedEvent_) > 0)
            delete static_cast<std::function<void()>*>(event.user.data1);
    }
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlWindow::open(const ContextAttributes& attributes) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "pedimora: no display: %s\n", SDL_GetError());
        return false;
    }
    if (!isShown(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr,
                     "pedimora: no display: SDL found only its \"%s\" video driver, which shows nothing "
                     "(set SDL_VIDEODRIVER=%s to run unseen on purpose, or use --headless)\n",
                     SDL_GetCurrentVideoDriver(), SDL_GetCurrentVideoDriver());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    postedEvent_ = SDL_RegisterEvents(1);
    if (postedEvent_ == static_cast<Uint32>(-1)) postedEvent_ = 0;  // none left: posted work is dropped
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Hidden until launching has given the window its title.
    window_ = SDL_CreateWindow("Pedimora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(windowSize_.width), static_cast<int>(windowSize_.height),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (window_ != nullptr && sdlRenderer_ == nullptr)
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer_ == nullptr) {
        std::fprintf(stderr, "pedimora: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    // Letterboxing: the visible size keeps its shape whatever the window's.
    SDL_RenderSetLogicalSize(sdlRenderer_, static_cast<int>(visibleSize_.width),
                             static_cast<int>(visibleSize_.height));
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    return true;
}

void SdlWindow::show(const std::string& title) {
    title_ = title;
    SDL_SetWindowTitle(window_, title_.c_str());
    SDL_ShowWindow(window_);
    statsSince_ = SDL_GetPerformanceCounter();
}

void SdlWindow::draw(const DrawList& drawList) { renderer_->draw(drawList, visibleSize_); }

void SdlWindow::present() {
    SDL_RenderPresent(sdlRenderer_);
    showFrameRate();
}

bool SdlWindow::capture(const DrawList& drawList, Image* image) {
    draw(drawList);
    return renderer_->readPixels(image);
}

void SdlWindow::pushEvents(GameRun& run) {
    showsFrameRate_ = run.showsFrameRate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, run);
}

void SdlWindow::post(std::function<void()> work) {
    if (postedEvent_ == 0) return;
    SDL_Event event{};
    event.type = postedEvent_;
    event.user.data1 = new std::function<void()>(std::move(work));
    if (SDL_PushEvent(&event) != 1) delete static_cast<std::function<void()>*>(event.user.data1);
}

void SdlWindow::handle(const SDL_Event& event, GameRun& run) {
    if (event.type == postedEvent_ && postedEvent_ != 0) {
        const std::unique_ptr<std::function<void()>> work(
            static_cast<std::function<void()>*>(event.user.data1));
        (*work)();
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            run.quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) setInBackground(run, true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) setInBackground(run, false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setInBackground(run, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setInBackground(run, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            touch(run, TouchPhase::Began, kMouseFinger, Vec2(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(run, TouchPhase::Moved, kMouseFinger, Vec2(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            touch(run, TouchPhase::Ended, kMouseFinger, Vec2(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = event.type == SDL_FINGERDOWN;
            const int finger =
                down ? fingers_.press(event.tfinger.fingerId) : fingers_.find(event.tfinger.fingerId);
            if (finger < 0) break;
            int width = 0, height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            float x = 0, y = 0;
            SDL_RenderWindowToLogical(sdlRenderer_,
                                      static_cast<int>(event.tfinger.x * static_cast<float>(width)),
                                      static_cast<int>(event.tfinger.y * static_cast<float>(height)), &x, &y);
            const TouchPhase phase = down                         ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            touch(run, phase, finger, Vec2(x, y));
            if (event.type == SDL_FINGERUP) fingers_.lift(event.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

void SdlWindow::touch(GameRun& run, TouchPhase phase, int finger, Vec2 sdlLogical) {
    // SDL's logical coordinates grow downwards; the engine's upwards.
    run.touch(phase, finger, Vec2(sdlLogical.x, visibleSize_.height - sdlLogical.y));
}

void SdlWindow::setInBackground(GameRun& run, bool inBackground) {
    inBackground_ = inBackground;
    if (inBackground)
        run.enterBackground();
    else
        run.enterForeground();
}

void SdlWindow::showFrameRate() {
    if (!showsFrameRate_) return;
    ++framesSinceStats_;
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - statsSince_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    if (seconds < 1.0) return;
    char title[256];
    std::snprintf(title, sizeof title, "%s - %.0f fps", title_.c_str(), framesSinceStats_ / seconds);
    SDL_SetWindowTitle(window_, title);
    framesSinceStats_ = 0;
    statsSince_ = SDL_GetPerformanceCounter();
}

}  // namespace engine
