// sdl_window.h - the desktop window: opening it, its input, and presenting.
//
// A window of --size, resizable, with the game letterboxed in it at the
// largest of its shapes that fits (game_shape.h; the visible size keeps
// that shape whatever the window's), high-DPI aware,
// drawn with an SDL_Renderer (accelerated if it can, else software). The
// mouse's left button is finger 0 and real fingers are 1, 2, ... while they
// are down; minimising and restoring, and the system's background events,
// are the app going to the background and coming back. Its hooks are the
// platform's surface and renderer (platform.h). Other threads hand work to
// the main thread through its event queue (post).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/finger_numbers.h"
#include "engine/backend/game_run.h"
#include "engine/backend/game_shape.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/view.h"

namespace engine {

class SdlWindow {
public:
    explicit SdlWindow(Size windowSize)
        : windowSize_(windowSize), visibleSize_(gameShapeWithin(windowSize)) {}
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL's video and opens the window, hidden; false (said on
    // standard error) without a display or a renderer.
    bool open(const ContextAttributes& attributes);
    void show(const std::string& title);
    void draw(const DrawList& drawList);
    // Presents, and shows the frame rate in the title when the game asks
    // for it (GameRun::showsFrameRate, as of the last pushEvents).
    void present();
    bool capture(const DrawList& drawList, Image* image);

    // Hands every waiting event to the run, and runs what was posted;
    // once the run is open.
    void pushEvents(GameRun& run);
    // Runs `work` on the main thread with the next events; callable from
    // any thread while the window is open. What is still posted when the
    // window closes never runs.
    void post(std::function<void()> work);
    bool inBackground() const { return inBackground_; }

private:
    void handle(const SDL_Event& event, GameRun& run);
    void touch(GameRun& run, TouchPhase phase, int finger, Vec2 sdlLogical);
    void setInBackground(GameRun& run, bool inBackground);
    void showFrameRate();

    Size windowSize_;
    Size visibleSize_;
    Uint32 postedEvent_ = 0;  // the event type that carries posted work
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    FingerNumbers fingers_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    std::string title_;
    bool showsFrameRate_ = false;
    int framesSinceStats_ = 0;
    Uint64 statsSince_ = 0;
};

}  // namespace engine
