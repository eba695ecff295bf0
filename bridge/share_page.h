// share_page.h - the web page that shares a link, for desktops without a
// share dialog of their own.
#pragma once

#include <string>

namespace bridge {

// Every byte but the unreserved ones (letters, digits, - . _ ~) as %XX.
std::string percentEncode(const std::string& text);

// The social network's share page for the link.
std::string sharePageUrl(const std::string& link);

}  // namespace bridge
