// page_languages.h - the languages the browser says its user prefers.
#pragma once

#include <string>
#include <vector>

namespace engine {

// navigator.languages, best first ("pt-BR", "en"); empty when the browser
// tells none.
std::vector<std::string> pageLanguages();

}  // namespace engine
