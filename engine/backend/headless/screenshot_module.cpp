// The screenshot module's entry; built into the module only.
#include "engine/backend/headless/screenshot_module.h"

#include <memory>

#include "engine/backend/headless/offscreen_frame.h"

bool pedimoraOpenScreenshotRenderer(const engine::Size* size, engine::Platform::Renderer* renderer) {
    std::shared_ptr<engine::OffscreenFrame> frame = engine::OffscreenFrame::create(*size);
    if (!frame) return false;
    renderer->capture = [frame](const engine::DrawList& drawList, engine::Image* image) {
        return frame->capture(drawList, image);
    };
    return true;
}
