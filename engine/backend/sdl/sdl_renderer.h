// sdl_renderer.h - draws the engine's draw lists with an SDL_Renderer.
//
// Of the renderer's contract (platform.h, Platform::Renderer):
//   [x] one SDL_RenderGeometry call per batch
//   [x] trims: a GPU keeps the stored part; the software renderer, the whole
//       picture (the stored pixels in a transparent frame)
//   [x] pictures kept at a lower resolution, stretched bilinearly
//   [x] pieces on a GPU; the software renderer draws their wholes
//   [x] clip areas cut (a scissor) on a GPU; the software renderer draws
//       quads whole
//   [x] darkenings as darker colours on a GPU; the software renderer draws
//       the veil
//   [x] copies by serial number, pixels released (texture_copies.h)
//   [x] the frame read back (readPixels)
//   [ ] a letterbox of its own: the window's logical size gives one
//   [x] the letterbox's bars show the backdrops (letterbox_bars.h), drawn
//       over the whole output before the game within the logical size
//
// Works with a window's renderer and with the software renderer of an
// off-screen surface alike. Textures are uploaded on first use, in the
// format the renderer draws from best (ARGB8888 for SDL's software
// renderer, the decoded RGBA for a GPU).
//
// The software renderer takes the other way each time because its frames,
// the screenshots, must not change: it rounds each rectangle's place and
// size on their own and steps through a stretched picture from the
// rectangle's corner, so a part drawn alone would not land on the same
// pixels as the whole, and darker colours would round unlike the veil. A
// scene moving in covers the quads it draws whole where they are clipped.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/backend/texture_copies.h"
#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

class SdlRenderer {
public:
    enum class TrimmedPictures {
        AsRendererNeeds,  // whole for SDL's software renderer, the stored part for others
        StoredPartOnly,   // the stored part everywhere; at scale 1 the software renderer
                          // puts the same pixels on the screen either way
    };

    // How a darkening (draw_list.h) is drawn.
    enum class Darkenings {
        AsRendererNeeds,  // the veil's quad for SDL's software renderer, darker colours for others
        AsDarkerColours,  // darker colours everywhere
    };

    explicit SdlRenderer(SDL_Renderer* renderer, TrimmedPictures trimmed = TrimmedPictures::AsRendererNeeds,
                         Darkenings darkenings = Darkenings::AsRendererNeeds);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to black and draws the list; viewport is the visible size in
    // points, which the renderer's logical size must match. Where the
    // logical size leaves bars, they show the list's backdrops.
    void draw(const DrawList& drawList, Size viewport);
    // The pixels drawn so far this frame, of the game alone: a window's
    // letterbox bars are left out.
    bool readPixels(Image* image);
    // How many textures it keeps a copy of now.
    std::size_t copyCount() const { return copies_.size(); }

private:
    // The texture's pixels as an SDL texture; null (logged) when it cannot be made.
    SDL_Texture* upload(const Texture& texture);
    void growQuadIndices(std::size_t quads);
    // The letterbox's bars, if the logical size leaves any.
    void drawBars(const DrawList& drawList, Size viewport);
    // The list's batches within the viewport, of that size in points.
    void drawBatches(const DrawList& drawList, Size viewport);

    SDL_Renderer* renderer_;
    bool drawsStoredPart_;
    bool scissors_;         // cuts batches to their clip areas
    bool darkensColours_;   // draws darkenings as darker colours
    Uint32 textureFormat_;  // what textures are uploaded as
    TextureCopies<SDL_Texture*> copies_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<float> brightness_;  // of each batch, under the darkenings after it
    std::vector<int> indices_;
};

}  // namespace engine
