/*
 * Matches language tags against the table from knownLanguages() and remembers the one entry the
 * run uses. matchLanguage() compares tags in the form normalTag() gives them, so spelling such as
 * "pt_BR" does not matter there. settleLanguage() stores its choice in the pointer behind
 * settled(), and playerLanguage() reads it back. What is passed around points into the table
 * itself, so its entries must stay where they are for the whole run.
 */
#include "engine/languages.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"

namespace engine {

namespace {

std::string lowerCase(std::string text) {
    // The character goes in as unsigned because tolower() is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "pt_BR.UTF-8@euro" -> "pt-br"
std::string normalTag(const std::string& tag) {
    std::string normal = lowerCase(tag.substr(0, tag.find_first_of(".@")));
    std::replace(normal.begin(), normal.end(), '_', '-');
    return normal;
}

bool serves(const Language& language, const std::string& tag) {
    if (normalTag(language.code) == tag) return true;
    return std::any_of(language.serves.begin(), language.serves.end(),
                       [&tag](const char* served) { return normalTag(served) == tag; });
}

const Language*& settled() {
    static const Language* language = nullptr;
    return language;
}

std::string joined(const std::vector<std::string>& tags) {
    std::string text;
    for (const std::string& tag : tags) text += (text.empty() ? "" : ", ") + tag;
    return text;
}

}  // namespace

// The table must hold the code "en": this is the last fallback, and nothing stands behind it.
const Language& english() { return *findLanguage("en"); }

const Language* findLanguage(const std::string& code) {
    for (const Language& language : knownLanguages())
        if (lowerCase(language.code) == lowerCase(code)) return &language;
    return nullptr;
}

const Language* matchLanguage(const std::vector<std::string>& preferred) {
    for (const std::string& wanted : preferred) {
        // "zh-Hant-TW" is tried as "zh-hant-tw", "zh-hant" and "zh"; with no dash left the tag
        // becomes empty, which ends the loop.
        for (std::string tag = normalTag(wanted); !tag.empty();) {
            for (const Language& language : knownLanguages())
                if (serves(language, tag)) return &language;
            const std::size_t dash = tag.rfind('-');
            tag = dash == std::string::npos ? "" : tag.substr(0, dash);
        }
    }
    return nullptr;
}

const Language& settleLanguage(const std::string& forced, const std::vector<std::string>& preferred) {
    // A forced code that is not found leads to English; the preferred list is not tried in its
    // place.
    const Language* language = forced.empty() ? matchLanguage(preferred) : findLanguage(forced);
    std::string line = "language: ";
    if (language) {
        line += language->code;
    } else {
        language = &english();
        line += language->code;
        if (!preferred.empty())
            line += ", as none of the preferred languages (" + joined(preferred) + ") is known";
    }
    settled() = language;
    logSetting("%s", line.c_str());
    return *language;
}

const Language& playerLanguage() { return settled() ? *settled() : english(); }

}  // namespace engine
