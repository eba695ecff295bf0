#include "engine/backend/headless/offscreen_frame.h"

#include <SDL.h>

#include "engine/backend/sdl/sdl_renderer.h"

namespace engine {

struct OffscreenFrame::Parts {
    Size size;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;

    ~Parts() {
        renderer.reset();
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

std::unique_ptr<OffscreenFrame> OffscreenFrame::create(Size size) {
    auto parts = std::make_unique<Parts>();
    parts->size = size;
    parts->surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(size.width), static_cast<int>(size.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (parts->surface == nullptr) return nullptr;
    parts->sdlRenderer = SDL_CreateSoftwareRenderer(parts->surface);
    if (parts->sdlRenderer == nullptr) return nullptr;
    parts->renderer = std::make_unique<SdlRenderer>(parts->sdlRenderer);
    return std::unique_ptr<OffscreenFrame>(new OffscreenFrame(std::move(parts)));
}

OffscreenFrame::OffscreenFrame(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

OffscreenFrame::~OffscreenFrame() = default;

void OffscreenFrame::draw(const DrawList& drawList) {
    parts_->renderer->draw(drawList, parts_->size);
    // The renderer may queue its work; the frame is done when the surface holds it.
    SDL_RenderFlush(parts_->sdlRenderer);
}

bool OffscreenFrame::capture(const DrawList& drawList, Image* image) {
    draw(drawList);
    return parts_->renderer->readPixels(image);
}

}  // namespace engine
