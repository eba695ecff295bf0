#include "engine/backend/desktop/desktop_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// `relative` below `folder`, without the ".." steps, as logs show it.
std::string below(const std::string& folder, const std::string& relative) {
    return (std::filesystem::path(folder) / relative).lexically_normal().string();
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

std::string executableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

std::string findAssetRoot() {
    if (const char* fromEnvironment = std::getenv("PEDIMORA_ASSETS")) return fromEnvironment;
    const std::string folder = executableFolder();
    return folder.empty() ? "assets" : assetRootFor(folder);
}

std::string assetRootFor(const std::string& folder) {
    const std::string beside = folder + "/assets";
    const std::string installed = below(folder, PEDIMORA_INSTALLED_ASSETS);
    return !exists(beside) && exists(installed) ? installed : beside;
}

std::string modulePathFor(const std::string& folder, const std::string& module) {
    const std::string beside = folder + "/" + module;
    return exists(beside) ? beside : below(folder, PEDIMORA_INSTALLED_MODULES) + "/" + module;
}

}  // namespace engine
