// game_run_director.h - the director of a game run, for tests only.
//
// The game's run keeps its director to itself, so that no backend can
// drive the scenes past the run (engine/backend/game_run.h). Tests read and
// drive the game through it: the screens' harness, the run's own tests.
//
//   engine::Director& director = engine::GameRunDirector::of(run);
#pragma once

#include "engine/backend/game_run.h"
#include "engine/director.h"

namespace engine {

struct GameRunDirector {
    // Once open() has made it (step 4 of the launch order).
    static Director& of(GameRun& run) { return *run.director_; }
};

}  // namespace engine
