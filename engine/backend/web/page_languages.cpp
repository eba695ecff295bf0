#include "engine/backend/web/page_languages.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// One tag a line: a tag never holds a line break.
EM_JS(char*, languagesOfTheBrowser, (), {
    var languages = navigator.languages || (navigator.language ? [navigator.language] : []);
    return allocateUTF8(languages.join('\n'));
});

}  // namespace

std::vector<std::string> pageLanguages() {
    char* languages = languagesOfTheBrowser();
    std::istringstream lines(languages);
    std::free(languages);
    std::vector<std::string> tags;
    for (std::string tag; std::getline(lines, tag);)
        if (!tag.empty()) tags.push_back(tag);
    return tags;
}

}  // namespace engine
