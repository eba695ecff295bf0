// desktop_paths.h - where the game's files are on a desktop computer.
//
// Found without SDL, so that a headless run loads no window library.
#pragma once

#include <string>

namespace engine {

// The folder of the running executable, without a trailing slash; "" when
// the system does not say (no /proc).
std::string executableFolder();
// $PEDIMORA_ASSETS if set, else the "assets" folder beside the executable
// (where the build puts them), else "assets" in the working folder.
std::string findAssetRoot();

}  // namespace engine
