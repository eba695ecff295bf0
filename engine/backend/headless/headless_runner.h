// headless_runner.h - plays the game without a window, on a virtual clock.
//
// Runs the start-up hook, gives the director a view (as a phone would have
// one already) and launches the application, then steps the game in fixed
// frames of the animation interval as fast as the CPU allows until --until.
// Sound goes to a silent recording driver and the store stays in memory.
// Frames are drawn only for screenshots, into an off-screen surface with
// SDL's software renderer.
#pragma once

#include <functional>

#include "engine/backend/run_options.h"

namespace engine {

// Returns the process exit code.
int runHeadless(const RunOptions& options, const std::function<void()>& startUpHook);

}  // namespace engine
