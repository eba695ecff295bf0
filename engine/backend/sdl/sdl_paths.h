// sdl_paths.h - where the game's files are on this computer.
#pragma once

#include <string>

namespace engine {

// $PEDIMORA_ASSETS if set, else the "assets" folder beside the executable
// (where the build puts them).
std::string findAssetRoot();
// The store file in the user's data folder (created if need be); "" when
// the system has none, which keeps the store in memory.
std::string findStorePath();

}  // namespace engine
