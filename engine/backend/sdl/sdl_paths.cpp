#include "engine/backend/sdl/sdl_paths.h"

#include <SDL.h>

namespace engine {

std::string findStorePath() {
    char* folder = SDL_GetPrefPath("Pedimora", "pedimora");
    if (folder == nullptr) return {};
    std::string path = std::string(folder) + "store.txt";
    SDL_free(folder);
    return path;
}

}  // namespace engine
