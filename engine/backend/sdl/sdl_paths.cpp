#include "engine/backend/sdl/sdl_paths.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

std::string findAssetRoot() {
    if (const char* fromEnvironment = std::getenv("PEDIMORA_ASSETS")) return fromEnvironment;
    char* base = SDL_GetBasePath();
    if (base == nullptr) return "assets";
    std::string root = std::string(base) + "assets";
    SDL_free(base);
    return root;
}

std::string findStorePath() {
    char* folder = SDL_GetPrefPath("Pedimora", "pedimora");
    if (folder == nullptr) return {};
    std::string path = std::string(folder) + "store.txt";
    SDL_free(folder);
    return path;
}

}  // namespace engine
