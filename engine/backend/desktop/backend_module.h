// backend_module.h - a part of a backend that is loaded only when it is used.
//
// The window backend (SDL2, SDL2_mixer), FFmpeg's sound decoder and the
// screenshot renderer (SDL2's software renderer) are shared modules beside
// the game binary (or in the module folder of an installed game, see
// desktop_paths.h), so that a headless run without screenshots loads none
// of those libraries, and a window loads FFmpeg only for an .m4a sound.
// A module is built from the backend's sources without the engine: the
// engine symbols it uses resolve against the game binary, which exports
// them. A module is linked to bind its own symbols when it is loaded (-z
// now), so a module that does not fit the binary fails there, with the
// linker's reason, rather than at some later call; the libraries it brings
// bind theirs lazily, as a program's do. Modules stay loaded until the
// process ends.
//
//   auto run = loadModuleEntry<RunInWindowEntry>("pedimora-window.so", "pedimoraRunInWindow", &error);
#pragma once

#include <string>

namespace engine {

// The address of `symbol` in `module` (a file name of the module folder);
// null, with the reason in *error, when either cannot be found.
void* loadModuleSymbol(const std::string& module, const char* symbol, std::string* error);

template <class Entry>
Entry loadModuleEntry(const std::string& module, const char* symbol, std::string* error) {
    return reinterpret_cast<Entry>(loadModuleSymbol(module, symbol, error));
}

}  // namespace engine
