#include "engine/backend/desktop/desktop_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

std::string executableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

std::string findAssetRoot() {
    if (const char* fromEnvironment = std::getenv("PEDIMORA_ASSETS")) return fromEnvironment;
    const std::string folder = executableFolder();
    return folder.empty() ? "assets" : folder + "/assets";
}

}  // namespace engine
