// sdl_browser.h - the desktop's browser, for the bridge.
//
// Needs no SDL in the including file: the game's main() wires it into the
// desktop bridge.
#pragma once

#include <string>

namespace engine {

// Opens the address in the user's browser through the system, never a shell.
bool openUrlInBrowser(const std::string& url);

}  // namespace engine
