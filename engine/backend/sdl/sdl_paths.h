// sdl_paths.h - where the window's store lives on this computer.
#pragma once

#include <string>

namespace engine {

// The store file in the user's data folder for "Pedimora" (created if need
// be); "" when the folder cannot be made, with *unkept saying why and where
// (for Platform::Store::unkept).
std::string findStorePath(std::string* unkept);

}  // namespace engine
