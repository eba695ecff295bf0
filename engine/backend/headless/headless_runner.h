// headless_runner.h - plays the game without a window, on a virtual clock.
//
// The game run (game_run.h) on a platform with no surface and no sound
// device: every frame is one tick of the animation interval, stepped as
// fast as the CPU allows until --until. The director gets a view at once,
// as a phone has one. Sound goes to a silent recording driver and the
// store stays in memory. Nothing is drawn but screenshots, which load SDL's
// software renderer from the screenshot module; without screenshots the run
// loads no SDL, SDL_mixer or FFmpeg. A link the parental gate lets through
// is not opened: the bridge has traced it, and the run takes it as opened.
#pragma once

#include "engine/backend/game_run.h"
#include "engine/backend/run_options.h"

namespace engine {

// Returns the process exit code.
int runHeadless(const RunOptions& options, const StartUpHook& startUp);

}  // namespace engine
