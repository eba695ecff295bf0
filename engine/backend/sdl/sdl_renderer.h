// sdl_renderer.h - draws the engine's draw lists with an SDL_Renderer.
//
// One SDL_RenderGeometry call per batch of the draw list (quads that share
// a texture and a blend mode). Works with a window's renderer and with the
// software renderer of an off-screen surface alike. Textures are uploaded on
// first use and kept, keyed by the texture's serial number.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to black and draws the list; viewport is the visible size in
    // points, which the renderer's logical size must match.
    void draw(const DrawList& drawList, Size viewport);
    // The pixels drawn so far this frame.
    bool readPixels(Image* image);

private:
    SDL_Texture* textureFor(const Texture& texture);
    void growQuadIndices(std::size_t quads);

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
