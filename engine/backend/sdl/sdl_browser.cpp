#include "engine/backend/sdl/sdl_browser.h"

#include <SDL.h>

namespace engine {

bool openUrlInBrowser(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
