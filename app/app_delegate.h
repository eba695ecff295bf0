// app_delegate.h - the application object: starts the game and follows it
// into the background and back.
//
// Exactly one exists for the life of the process; the start-up hook makes
// it and the engine's application base keeps it. It holds no state.
#pragma once

#include "engine/application.h"

class AppDelegate : public engine::Application {
public:
    ~AppDelegate() override;
    // The director is ready: frame rate, music, and the home screen.
    bool didFinishLaunching() override;
    // Holds the frame loop, then pauses the music.
    void didEnterBackground() override;
    // Starts the frame loop, then resumes the music at the volume it had.
    void willEnterForeground() override;
    // Red, green, blue and alpha 8 bits, depth 24, stencil 8.
    void initContextAttributes() override;
};
