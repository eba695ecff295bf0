// screenshot_module.h - headless screenshots, from a module of their own.
//
// Screenshots are drawn with SDL's software renderer (offscreen_frame.h);
// that renderer lives in a shared module beside the game binary, loaded
// only when a headless run asks for a screenshot, so that other headless
// runs load no SDL at all (backend_module.h).
#pragma once

#include "engine/backend/platform.h"
#include "engine/geometry.h"

// The module's entry: fills in renderer->capture with an off-screen frame
// of the given size; false when the surface cannot be made.
extern "C" bool pedimoraOpenScreenshotRenderer(const engine::Size* size,
                                               engine::Platform::Renderer* renderer);

namespace engine {

constexpr const char* kScreenshotModule = "pedimora-screenshots.so";

// Loads the module and opens its renderer; false, with the reason in
// *error, when either fails.
bool openScreenshotRenderer(Size size, Platform::Renderer* renderer, std::string* error);

}  // namespace engine
