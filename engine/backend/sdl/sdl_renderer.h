// sdl_renderer.h - draws the engine's draw lists with an SDL_Renderer.
//
// One SDL_RenderGeometry call per batch of the draw list (quads that share
// a texture and a blend mode). Works with a window's renderer and with the
// software renderer of an off-screen surface alike. Textures are uploaded on
// first use, in the format the renderer draws from best (ARGB8888 for SDL's
// software renderer, the decoded RGBA for a GPU), and kept until the
// texture itself is gone; once uploaded, the texture's own pixels are let go
// of (texture_copies.h).
//
// A trimmed picture (texture.h) is drawn in one of two ways. A GPU keeps
// only its stored pixels, draws a picture added as pieces (draw_list.h)
// piece by piece, and fills only the part of each quad that lies on the
// stored pixels. SDL's software renderer instead gets the whole picture,
// the stored pixels in a transparent frame (stretched with bilinear
// filtering, as a GPU stretches them, where the file keeps them at a lower
// resolution), and the whole quad (of a
// picture's pieces too): it rounds each
// rectangle's place and size on their own and steps through a stretched
// picture from the rectangle's corner, so a part drawn alone would not land
// on the same pixels as the whole, and screenshots must not change. For the
// same reason only a GPU cuts a batch's drawing to its clip area (a
// scissor), the software renderer drawing the whole quads, which a scene
// moving in covers where they are clipped; and only a GPU draws a
// darkening (a fade's black veil) as darker colours of what is under it,
// the software renderer drawing the veil.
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
    // points, which the renderer's logical size must match.
    void draw(const DrawList& drawList, Size viewport);
    // The pixels drawn so far this frame.
    bool readPixels(Image* image);
    // How many textures it keeps a copy of now.
    std::size_t copyCount() const { return copies_.size(); }

private:
    // The texture's pixels as an SDL texture; null (logged) when it cannot be made.
    SDL_Texture* upload(const Texture& texture);
    void growQuadIndices(std::size_t quads);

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
