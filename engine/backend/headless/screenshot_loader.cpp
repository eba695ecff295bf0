// Loads the screenshot module; built into the game binary.
#include "engine/backend/desktop/backend_module.h"
#include "engine/backend/headless/screenshot_module.h"

namespace engine {

bool openScreenshotRenderer(Size size, Platform::Renderer* renderer, std::string* error) {
    const auto open = loadModuleEntry<decltype(&pedimoraOpenScreenshotRenderer)>(
        kScreenshotModule, "pedimoraOpenScreenshotRenderer", error);
    if (open == nullptr) return false;
    if (open(&size, renderer)) return true;
    *error = "no off-screen surface";
    return false;
}

}  // namespace engine
