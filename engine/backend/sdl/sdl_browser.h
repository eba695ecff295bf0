// sdl_browser.h - the desktop's browser: the window's open-link.
#pragma once

#include <string>

namespace engine {

// Opens the address in the user's browser through the system, never a shell.
bool openUrlInBrowser(const std::string& url);

}  // namespace engine
