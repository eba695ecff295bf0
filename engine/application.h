// application.h - the game's entry into the engine.
//
// The game derives one application object; its constructor makes it the
// process-wide instance, which the game run (engine/backend/game_run.h)
// then drives through these callbacks, all on the main thread:
//   initContextAttributes()  once, before the window (surface) exists;
//   didFinishLaunching()     once, when the director is ready for scenes;
//   didEnterBackground()     the app was hidden or minimised;
//   willEnterForeground()    it is coming back.
// The game may call openURL() to leave the game for a web page.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Opens a web address outside the game; false when it could not.
using OpenLink = std::function<bool(const std::string& url)>;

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

    // Opens the address with the platform's open-link; false when it could
    // not, or when the platform opens no links.
    virtual bool openURL(const std::string& url);
    // The platform's open-link, given by the game run before launching.
    void setOpenLink(OpenLink openLink) { openLink_ = std::move(openLink); }

private:
    OpenLink openLink_;
};

}  // namespace engine
