#include "engine/backend/sdl/sdl_paths.h"

#include <SDL.h>

namespace engine {

std::string findStorePath(std::string* unkept) {
    char* folder = SDL_GetPrefPath("Pedimora", "pedimora");
    if (folder == nullptr) {
        *unkept = std::string("no folder for the store can be made (") + SDL_GetError() + ")";
        return {};
    }
    std::string path = std::string(folder) + "store.txt";
    SDL_free(folder);
    return path;
}

}  // namespace engine
