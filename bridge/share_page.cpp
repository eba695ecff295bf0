#include "bridge/share_page.h"

#include <cstdio>

namespace bridge {

std::string percentEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        out += escaped;
    }
    return out;
}

std::string sharePageUrl(const std::string& link) {
    return "https://www.facebook.com/sharer/sharer.php?u=" + percentEncode(link);
}

}  // namespace bridge
