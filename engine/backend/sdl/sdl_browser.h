// sdl_dialogs.h - the desktop's own dialogs and browser, for the bridge.
//
// Needs no SDL in the including file: the game's main() wires these into
// the desktop bridge.
#pragma once

#include <string>
#include <vector>

namespace engine {

// A modal question with one button per answer and a Cancel button. Returns
// the index of the answer chosen, or -1 (cancelled, or no display).
int askWithButtons(const std::string& title, const std::string& question, const std::vector<std::string>& answers);

// Opens the address in the user's browser through the system, never a shell.
bool openUrlInBrowser(const std::string& url);

}  // namespace engine
