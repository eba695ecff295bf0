// sdl_locales.h - the languages the desktop's user prefers.
#pragma once

#include <string>
#include <vector>

namespace engine {

// SDL_GetPreferredLocales, best first, as tags ("pt-BR", "de"): on Linux
// from LANGUAGE, LC_ALL, LC_MESSAGES and LANG. Empty when none is set.
std::vector<std::string> preferredLocales();

}  // namespace engine
