#include "engine/backend/sdl/sdl_renderer.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/letterbox_bars.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {
SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The pixel of the image nearest to (x, y), in its pixels, clamped to its edges.
const std::uint8_t* pixelAt(const Image& image, int x, int y) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    return &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

// The stored pixels in a transparent frame of the whole picture's size.
// Pixels kept at a lower resolution are stretched over the stored part with
// bilinear filtering, as a GPU stretches them.
Image wholePicture(const Texture& texture) {
    const Image& stored = texture.pixels();
    const PixelRect at = texture.storedRect();
    Image whole;
    whole.width = static_cast<int>(texture.size().width);
    whole.height = static_cast<int>(texture.size().height);
    whole.pixels.resize(static_cast<std::size_t>(whole.width) * static_cast<std::size_t>(whole.height) * 4);
    if (stored.width == at.width && stored.height == at.height) {
        const std::size_t rowBytes = static_cast<std::size_t>(stored.width) * 4;
        for (int y = 0; y < stored.height; ++y)
            std::memcpy(&whole.pixels[(static_cast<std::size_t>(at.y + y) * whole.width + at.x) * 4],
                        &stored.pixels[static_cast<std::size_t>(y) * rowBytes], rowBytes);
        return whole;
    }
    const float across = static_cast<float>(stored.width) / at.width,
                down = static_cast<float>(stored.height) / at.height;
    for (int y = 0; y < at.height; ++y) {
        const float sy = (y + 0.5f) * down - 0.5f;
        const int y0 = static_cast<int>(std::floor(sy));
        const float fy = sy - y0;
        for (int x = 0; x < at.width; ++x) {
            const float sx = (x + 0.5f) * across - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx));
            const float fx = sx - x0;
            const std::uint8_t *a = pixelAt(stored, x0, y0), *b = pixelAt(stored, x0 + 1, y0);
            const std::uint8_t *c = pixelAt(stored, x0, y0 + 1), *d = pixelAt(stored, x0 + 1, y0 + 1);
            std::uint8_t* out =
                &whole.pixels[(static_cast<std::size_t>(at.y + y) * whole.width + at.x + x) * 4];
            for (int channel = 0; channel < 4; ++channel) {
                const float top = a[channel] + (b[channel] - a[channel]) * fx;
                const float bottom = c[channel] + (d[channel] - c[channel]) * fx;
                out[channel] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * fy));
            }
        }
    }
    return whole;
}

// The format to keep textures in. SDL's software renderer draws fastest
// from its own first format, ARGB8888, into a frame of the same; a GPU
// takes the decoded RGBA as it is, with no converted copy on the way.
Uint32 textureFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0)
        return SDL_PIXELFORMAT_RGBA32;
    if (info.flags & SDL_RENDERER_SOFTWARE) return info.texture_formats[0];
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) return SDL_PIXELFORMAT_RGBA32;
    return info.texture_formats[0];
}

SDL_Rect sdlRect(const Rect& clip, Size viewport) {
    // The engine's y grows upwards; SDL's grows downwards.
    const int left = static_cast<int>(std::floor(clip.minX())),
              right = static_cast<int>(std::ceil(clip.maxX()));
    const int top = static_cast<int>(std::floor(viewport.height - clip.maxY()));
    const int bottom = static_cast<int>(std::ceil(viewport.height - clip.minY()));
    return {left, top, right - left, bottom - top};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TrimmedPictures trimmed, Darkenings darkenings)
    : renderer_(renderer),
      drawsStoredPart_(trimmed == TrimmedPictures::StoredPartOnly || !isSoftware(renderer)),
      scissors_(!isSoftware(renderer)),
      darkensColours_(darkenings == Darkenings::AsDarkerColours || !isSoftware(renderer)),
      textureFormat_(textureFormat(renderer)),
      copies_([](SDL_Texture* copy) { SDL_DestroyTexture(copy); }) {}

SDL_Texture* SdlRenderer::upload(const Texture& texture) {
    Image whole;
    const PixelRect stored = texture.storedRect();
    const bool wholeNeeded =
        !drawsStoredPart_ && (texture.isTrimmed() || texture.pixels().width != stored.width);
    if (wholeNeeded) whole = wholePicture(texture);
    const Image& image = wholeNeeded ? whole : texture.pixels();
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    const int pitch = image.width * 4;
    const void* pixels = image.pixels.data();
    std::vector<std::uint8_t> converted;
    if (uploaded != nullptr && textureFormat_ != SDL_PIXELFORMAT_RGBA32) {
        converted.resize(image.pixels.size());
        if (SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, pixels, pitch,
                              textureFormat_, converted.data(), pitch) == 0)
            pixels = converted.data();
    }
    if (uploaded != nullptr && SDL_UpdateTexture(uploaded, nullptr, pixels, pitch) == 0) return uploaded;
    log("picture %s could not be uploaded: %s", texture.file().c_str(), SDL_GetError());
    if (uploaded) SDL_DestroyTexture(uploaded);
    return nullptr;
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
    copies_.dropStale();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawBars(drawList, viewport);
    drawBatches(drawList, viewport);
    // The pixels just uploaded were freed, and so were the copies of the
    // pictures the last screen showed, but the C library keeps freed memory
    // for later unless told to give it back; a screen's pictures are
    // megabytes of it.
    if (copies_.takeMemoryFreed()) malloc_trim(0);
}

void SdlRenderer::drawBars(const DrawList& drawList, Size viewport) {
    // The logical size letterboxes the game in the output: its viewport is
    // the game's area, in points from the output's top-left corner.
    int logicalWidth = 0, logicalHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_RenderGetLogicalSize(renderer_, &logicalWidth, &logicalHeight);
    if (logicalWidth == 0 || SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
    SDL_Rect game;
    SDL_RenderGetViewport(renderer_, &game);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const Size whole(static_cast<float>(outputWidth) / scaleX, static_cast<float>(outputHeight) / scaleY);
    const Rect screen(static_cast<float>(-game.x),
                      viewport.height + static_cast<float>(game.y) - whole.height, whole.width, whole.height);
    const DrawList bars = letterboxBars(drawList, viewport, screen);
    if (bars.batches().empty()) return;
    const SDL_Rect all{0, 0, static_cast<int>(std::ceil(whole.width)),
                       static_cast<int>(std::ceil(whole.height))};
    SDL_RenderSetViewport(renderer_, &all);
    drawBatches(bars, whole);
    // Setting the logical size again gives back its own viewport, exactly.
    SDL_RenderSetLogicalSize(renderer_, logicalWidth, logicalHeight);
}

void SdlRenderer::drawBatches(const DrawList& drawList, Size viewport) {
    const std::vector<Vertex>& source = drawList.vertices();
    const Rect screen(0, 0, viewport.width, viewport.height);
    const std::vector<DrawList::Batch>& batches = drawList.batches();
    const std::vector<DrawList::Whole>& wholes = drawList.wholes();
    std::size_t nextWhole = 0;
    // Blending is linear in the colours and the frame starts black, so a
    // black veil of alpha a over what is drawn equals that drawn with its
    // colours times 1 - a.
    brightness_.assign(batches.size(), 1.0f);
    float under = 1.0f;
    for (std::size_t b = batches.size(); darkensColours_ && b-- > 0;) {
        brightness_[b] = under;
        if (batches[b].darkening) under *= 1.0f - source[batches[b].firstVertex].color.a / 255.0f;
    }
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const DrawList::Batch& batch = batches[b];
        if (batch.darkening && darkensColours_) continue;
        const float brightness = brightness_[b];
        const auto darkened = [brightness](std::uint8_t channel) {
            return brightness == 1.0f ? channel : static_cast<Uint8>(std::lround(channel * brightness));
        };
        if (scissors_) {
            const Rect clip = intersection(batch.clip, screen);
            const SDL_Rect cut = sdlRect(clip, viewport);
            SDL_RenderSetClipRect(renderer_,
                                  clip.origin == screen.origin && clip.size == screen.size ? nullptr : &cut);
        }
        SDL_Texture* texture =
            batch.texture ? copies_.copyOf(*batch.texture, [this](const Texture& t) { return upload(t); })
                          : nullptr;
        if (batch.texture && texture == nullptr) continue;
        if (texture)
            SDL_SetTextureBlendMode(texture, toSdl(batch.blend));
        else
            SDL_SetRenderDrawBlendMode(renderer_, toSdl(batch.blend));

        const bool clip = drawsStoredPart_ && batch.texture && batch.texture->isTrimmed();
        vertices_.clear();
        const std::size_t firstQuad = batch.firstVertex / 4;
        for (std::size_t q = 0; q < batch.quadCount; ++q) {
            Vertex quad[4];
            std::copy_n(&source[batch.firstVertex + q * 4], 4, quad);
            // A picture's pieces, drawn as the whole quad they were cut from.
            while (nextWhole < wholes.size() && wholes[nextWhole].firstQuad < firstQuad + q) ++nextWhole;
            if (!drawsStoredPart_ && nextWhole < wholes.size() &&
                wholes[nextWhole].firstQuad == firstQuad + q) {
                std::copy_n(wholes[nextWhole].corners, 4, quad);
                q += wholes[nextWhole].quadCount - 1;
            }
            if (clip) clipToStoredPixels(*batch.texture, quad, quad);
            // The engine's y grows upwards; SDL's grows downwards.
            for (const Vertex& v : quad)
                vertices_.push_back(
                    {{v.position.x, viewport.height - v.position.y},
                     {darkened(v.color.r), darkened(v.color.g), darkened(v.color.b), v.color.a},
                     {v.u, v.v}});
        }
        const std::size_t quads = vertices_.size() / 4;
        growQuadIndices(quads);
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(quads * 4), indices_.data(),
                           static_cast<int>(quads * 6));
    }
    if (scissors_) SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderer::readPixels(Image* image) {
    // What SDL reads is the viewport: in a window larger than the game's
    // shape, the letterboxed game without its bars.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const int width = static_cast<int>(std::lround(static_cast<float>(viewport.w) * scaleX));
    const int height = static_cast<int>(std::lround(static_cast<float>(viewport.h) * scaleY));
    if (width <= 0 || height <= 0) return false;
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
