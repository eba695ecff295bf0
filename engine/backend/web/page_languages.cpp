#include "engine/backend/web/page_languages.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace engine {

namespace {

EM_JS(char*, languageOfThePage, (), {
    var packs = window.pedimoraPacks;
    return allocateUTF8(packs && packs.language ? packs.language.code : '');
});

}  // namespace

std::vector<std::string> pageLanguages() {
    char* chosen = languageOfThePage();
    std::string code(chosen);
    std::free(chosen);
    if (code.empty()) return {};
    return {code};
}

}  // namespace engine
