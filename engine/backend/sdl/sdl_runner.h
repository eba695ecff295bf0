// sdl_runner.h - plays the game in a desktop window.
//
// Runs the start-up hook (which creates the application object), asks it
// for its context attributes, opens a portrait window of the visible size
// (resizable, letterboxed, high-DPI aware), launches the application and
// then runs the frame loop at the director's animation interval until the
// window is closed or --until is reached. Mouse and fingers become touches;
// minimising and the system's background events reach the application's
// lifecycle callbacks. Without an audio device the game runs silent.
//
// This header needs no SDL: the game's main() includes it.
#pragma once

#include <functional>

#include "engine/backend/run_options.h"

namespace engine {

// Returns the process exit code.
int runInWindow(const RunOptions& options, const std::function<void()>& startUpHook);

}  // namespace engine
