// page_languages.h - the language the page chose for its player.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The language packs.js chose (from ?lang=, else navigator.languages, else
// English), as the one language the player prefers: the page has fetched
// that language's words alone, so the game must not choose again. Empty
// when the page chose none.
std::vector<std::string> pageLanguages();

}  // namespace engine
