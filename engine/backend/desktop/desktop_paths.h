// desktop_paths.h - where the game's files are on a desktop computer.
//
// Two layouts are known: the build folder's, where the assets folder and
// the backend modules sit beside the binary, and an installed one, where
// the binary is in PREFIX/bin and its files are in their own folders of the
// prefix (the build says which: PEDIMORA_INSTALLED_ASSETS and
// PEDIMORA_INSTALLED_MODULES, each relative to the binary's folder). Both
// are found from the binary's own place, so that an installed game runs
// from any working folder and a prefix can be moved as a whole.
// Found without SDL, so that a headless run loads no window library.
#pragma once

#include <string>

namespace engine {

// The folder of the running executable, without a trailing slash; "" when
// the system does not say (no /proc).
std::string executableFolder();
// $PEDIMORA_ASSETS if set, else assetRootFor(executableFolder()), else
// "assets" in the working folder.
std::string findAssetRoot();
// The "assets" folder beside the executable in `folder` when there is one,
// else the installed asset folder when there is one, else the first.
std::string assetRootFor(const std::string& folder);
// The path of the backend module named `module` for the executable in
// `folder`: beside it when it is there, else in the installed module
// folder (also when it is not there, so that the loader's error names the
// place an installed game expects it).
std::string modulePathFor(const std::string& folder, const std::string& module);

}  // namespace engine
