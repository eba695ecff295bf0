// The desktop entry of the game: reads the command line and runs the game
// in a window or headless.
#include "app/game_entry.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/backend/sdl/window_module.h"

int main(int argc, char** argv) {
    return playGame({argv, argv + argc},
                    [](const engine::RunOptions& options, const engine::StartUpHook& startUp) {
                        return options.headless ? engine::runHeadless(options, startUp)
                                                : engine::runInWindow(options, startUp);
                    });
}
