// Loads the window module; built into the game binary.
#include <cstdio>

#include "engine/backend/desktop/backend_module.h"
#include "engine/backend/sdl/window_module.h"

namespace engine {

int runInWindow(const RunOptions& options, const StartUpHook& startUp) {
    std::string error;
    const auto run =
        loadModuleEntry<decltype(&pedimoraRunInWindow)>(kWindowModule, "pedimoraRunInWindow", &error);
    if (run == nullptr) {
        std::fprintf(stderr, "pedimora: no window: %s\n", error.c_str());
        return 1;
    }
    return run(&options, &startUp);
}

}  // namespace engine
