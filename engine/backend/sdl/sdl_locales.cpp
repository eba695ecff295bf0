#include "engine/backend/sdl/sdl_locales.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

bool isCLocale(const std::string& locale) { return locale == "C" || locale == "POSIX"; }

}  // namespace

std::vector<std::string> gettextLocales(const std::function<std::string(const char* name)>& variable) {
    std::string locale = "C";
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = variable(name);
        if (value.empty()) continue;
        locale = value;
        break;
    }
    std::vector<std::string> locales;
    if (isCLocale(locale)) return locales;
    const std::string list = variable("LANGUAGE");
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        if (colon > start) locales.push_back(list.substr(start, colon - start));
        start = colon + 1;
    }
    locales.push_back(locale);
    return locales;
}

std::vector<std::string> preferredLocales() {
    return gettextLocales([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

}  // namespace engine
