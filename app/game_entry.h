// game_entry.h - what every entry of the game does around its platform's
// run: reads the options, answers --help, sends the trace to standard output
// with --trace, and puts sharing behind the parental gate.
//
//   int main(int argc, char** argv) {
//       return playGame({argv, argv + argc}, [](const engine::RunOptions& options,
//                                               const engine::StartUpHook& startUp) {
//           return engine::runHeadless(options, startUp);
//       });
//   }
//
// The desktop (app/main.cpp) and the browser (app/web_main.cpp) differ only
// in where their options come from and how they run the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/game_run.h"
#include "engine/backend/run_options.h"

// A platform's run of the game: its exit code, or 0 for a run that goes on
// after returning (the browser's page).
using PlayOnPlatform = std::function<int(const engine::RunOptions&, const engine::StartUpHook&)>;

// Plays the game with the options in `arguments` (argv[0] first) on the
// platform. A bad option is said on standard error with the usage, exit
// code 2; --help prints the usage, exit code 0; neither runs the platform.
//
// Where a person plays (not --headless) sharing asks a grown-up on the
// game's own screen, with new numbers every run, before the platform opens
// the link; headless runs ask only with --gate, their numbers from --seed
// so that a replay can answer them; otherwise sharing is only logged. The
// sharing bridge lives until the process ends, since the browser's run goes
// on after main() returns.
int playGame(const std::vector<std::string>& arguments, const PlayOnPlatform& play);

// Says on standard error why the options cannot be used, with the usage;
// returns 2, the exit code for it.
int refuseOptions(const std::string& error);
