#include "engine/backend/web/query_arguments.h"

#include "engine/backend/run_options.h"

namespace engine {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool decode(const std::string& text, std::string* decoded) {
    decoded->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            *decoded += ' ';
        } else if (text[i] != '%') {
            *decoded += text[i];
        } else {
            const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
            if (low < 0) return false;
            *decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return true;
}

// A NUL would end the value early wherever it is read as a C string, and
// no option takes a line break or another control character: the page
// (packs.js) refuses them too.
bool holdsControlCharacter(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    }
    return false;
}

}  // namespace

bool argumentsFromQuery(const std::string& query, std::vector<std::string>* arguments, std::string* error) {
    std::vector<std::string> result{"pedimora"};
    std::size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string field = query.substr(start, end - start);
        start = end + 1;
        if (field.empty()) continue;  // "a=1&&b=2", or a trailing '&'

        const std::size_t equals = field.find('=');
        std::string name, value;
        if (!decode(field.substr(0, equals), &name) ||
            (equals != std::string::npos && !decode(field.substr(equals + 1), &value))) {
            *error = "bad %-escape in \"" + field + "\"";
            return false;
        }
        if (holdsControlCharacter(name) || holdsControlCharacter(value)) {
            *error = "a control character in \"" + field + "\"";
            return false;
        }
        if (name.empty()) {
            *error = "no option name in \"" + field + "\"";
            return false;
        }
        const std::string option = "--" + name;
        if (runOptionTakesValue(option)) {
            result.push_back(option);
            // Without '=' there is no value, and the parser says so.
            if (equals != std::string::npos) result.push_back(value);
        } else if (value.empty() || value == "1") {
            result.push_back(option);
        } else if (value != "0") {
            *error = "bad value \"" + value + "\" for " + name + ": it takes no value (1 turns it on, 0 off)";
            return false;
        }
    }
    *arguments = std::move(result);
    return true;
}

}  // namespace engine
