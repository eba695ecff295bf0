// window_module.h - the game in a desktop window, from a module of its own.
//
// The window backend (sdl_window.h, sdl_audio_driver.h) needs SDL2,
// SDL2_mixer and FFmpeg. It is built as a shared module beside the game
// binary and loaded only when a window is asked for, so that headless runs
// of the same binary load none of them (backend_module.h).
//
// In the window the game runs until the window is closed or --until is
// reached, at the director's animation interval on the system's clock.
// Without an audio device it plays silent. The store lives in SDL's
// preference folder for "Pedimora", and links open in the user's browser.
#pragma once

#include "engine/backend/game_run.h"
#include "engine/backend/run_options.h"

// The module's entry; returns the process exit code.
extern "C" int pedimoraRunInWindow(const engine::RunOptions* options, const engine::StartUpHook* startUp);

namespace engine {

constexpr const char* kWindowModule = "pedimora-window.so";

// Loads the module and runs the game in it; 1 when the module cannot be
// loaded (said on standard error).
int runInWindow(const RunOptions& options, const StartUpHook& startUp);

}  // namespace engine
