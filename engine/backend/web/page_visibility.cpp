#include "engine/backend/web/page_visibility.h"

#include <emscripten/html5.h>

namespace engine {

namespace {
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* visibility) {
    static_cast<PageVisibility*>(visibility)->changed(event->hidden);
    return EM_FALSE;
}
}  // namespace

PageVisibility::PageVisibility(std::function<void()> onHidden, std::function<void()> onShown)
    : onHidden_(std::move(onHidden)), onShown_(std::move(onShown)) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibilityChange);
    EmscriptenVisibilityChangeEvent now;
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS) changed(now.hidden);
}

PageVisibility::~PageVisibility() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

void PageVisibility::changed(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden)
        onHidden_();
    else
        onShown_();
}

}  // namespace engine
