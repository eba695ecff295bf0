#include "engine/backend/sdl/sdl_renderer.h"

#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {
SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [serial, texture] : textures_) SDL_DestroyTexture(texture);
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    auto found = textures_.find(texture.serial());
    if (found != textures_.end()) return found->second;
    const Image& image = texture.image();
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (uploaded == nullptr) {
        log("picture %s could not be uploaded: %s", texture.file().c_str(), SDL_GetError());
    } else {
        SDL_UpdateTexture(uploaded, nullptr, image.pixels.data(), image.width * 4);
    }
    textures_.emplace(texture.serial(), uploaded);
    return uploaded;
}

void SdlRenderer::growQuadIndices(std::size_t quads) {
    // Two triangles a quad; every batch starts at its own vertex 0, so one
    // index list serves them all. The split runs from bottom-right to
    // top-left: SDL 2.26's software renderer turns two triangles that make a
    // rectangle into one picture copy, and with the other diagonal it copies
    // a stretched picture wrongly.
    for (std::size_t q = indices_.size() / 6; q < quads; ++q) {
        const int first = static_cast<int>(q * 4);
        indices_.insert(indices_.end(), {first, first + 1, first + 3, first + 1, first + 2, first + 3});
    }
}

void SdlRenderer::draw(const DrawList& drawList, Size viewport) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const std::vector<Vertex>& source = drawList.vertices();
    vertices_.resize(source.size());
    // The engine's y grows upwards; SDL's grows downwards.
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Vertex& v = source[i];
        vertices_[i] = {{v.position.x, viewport.height - v.position.y},
                        {v.color.r, v.color.g, v.color.b, v.color.a},
                        {v.u, v.v}};
    }
    for (const DrawList::Batch& batch : drawList.batches()) {
        SDL_Texture* texture = batch.texture ? textureFor(*batch.texture) : nullptr;
        if (batch.texture && texture == nullptr) continue;
        if (texture) SDL_SetTextureBlendMode(texture, toSdl(batch.blend));
        else SDL_SetRenderDrawBlendMode(renderer_, toSdl(batch.blend));
        growQuadIndices(batch.quadCount);
        SDL_RenderGeometry(renderer_, texture, &vertices_[batch.firstVertex], static_cast<int>(batch.quadCount * 4),
                           indices_.data(), static_cast<int>(batch.quadCount * 6));
    }
}

bool SdlRenderer::readPixels(Image* image) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    Image frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), width * 4) != 0)
        return false;
    *image = std::move(frame);
    return true;
}

}  // namespace engine
