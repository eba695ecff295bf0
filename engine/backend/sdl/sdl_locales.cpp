#include "engine/backend/sdl/sdl_locales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> preferredLocales() {
    std::vector<std::string> tags;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return tags;
    for (const SDL_Locale* locale = locales; locale->language; ++locale)
        tags.push_back(locale->country ? std::string(locale->language) + "-" + locale->country
                                       : std::string(locale->language));
    SDL_free(locales);
    return tags;
}

}  // namespace engine
