// sdl_paths.h - where the window's store lives on this computer.
#pragma once

#include <string>

namespace engine {

// The store file in the user's data folder for "Pedimora" (created if need
// be); "" when the system has none, which keeps the store in memory.
std::string findStorePath();

}  // namespace engine
