// application.h - the game's entry into the engine.
//
// The game derives one application object; its constructor makes it the
// process-wide instance, which the backend then drives through these
// callbacks, all on the main thread:
//   initContextAttributes()  once, before the window (surface) exists;
//   didFinishLaunching()     once, when the director is ready for scenes;
//   didEnterBackground()     the app was hidden or minimised;
//   willEnterForeground()    it is coming back.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently constructed application, or null.
    static Application* instance();

    virtual void initContextAttributes() {}
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
};

}  // namespace engine
