// draw_list.h - what one frame draws: textured, coloured quads in order.
//
// The scene graph fills a draw list front to back in drawing order; a
// renderer then draws each batch with one call. Consecutive quads with the
// same texture and blend mode share a batch. Positions are in points, y up.
// Each quad is a parallelogram of one colour whose texture coordinates run
// along its sides (u from corner 0 to 1, v from corner 0 to 3), over the
// whole picture even when its texture stores only a trimmed part of it.
// How a renderer draws each thing a list holds is the renderer's contract,
// all in one place: platform.h, Platform::Renderer.
//
// Each batch has a clip area, a rectangle that its quads are to show within:
// a quad wholly outside the clip area is left out of the list (a sprite
// parked far off the screen costs nothing, and its picture is not even
// read), as is one that shows nothing (of no area, or wholly transparent).
// The director clips to the screen; a transition clips the scene it
// covers to the part still in sight.
//
// A picture may be added as pieces, a quad for each part of it that holds
// visible pixels (texture.h), which together put the same pixels on the
// screen as its whole quad and fill fewer; wholes() keeps the whole quad
// beside its pieces.
//
// A cover is a rectangle of the screen that a picture added after it makes
// wholly opaque (the inside of a leg over the backdrop): what was added
// before it does not show there. dropHidden() cuts that away, for a GPU,
// which then fills each pixel fewer times. The quads cut become pieces,
// whose whole is the quad as it was added, and a quad wholly hidden is left
// out.
//
// A darkening is a black veil over all that was added before it (a fade
// through black), a batch of its own.
//
// A backdrop is a scene's picture behind all else, named so that where the
// screen is wider or taller than the game's area, the letterbox's bars can
// show it running on (letterbox_bars.h). It draws nothing by itself: its
// quad is added as any other.
//
// measureDrawCost() says what drawing a list costs a renderer, the same way
// for every backend: --stats and the benchmarks read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Texture;

enum class BlendMode {
    Alpha,     // ordinary see-through drawing
    Additive,  // adds light: sparkles and glows
};

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct Vertex {
    Vec2 position;
    float u = 0, v = 0;  // texture coordinates, 0..1 from the top-left
    Color color;
};

class DrawList {
public:
    struct Batch {
        const Texture* texture;  // null: plain colour
        BlendMode blend;
        std::size_t firstVertex;
        std::size_t quadCount;
        Rect clip;               // the clip area its quads were added under
        bool darkening = false;  // its one quad is a veil (addDarkening)
    };

    // A backdrop's picture and its whole quad, after as many darkenings as
    // were added before it.
    struct Backdrop {
        const Texture* texture;
        Vertex corners[4];
        std::size_t darkeningsBefore;
    };

    // A picture added as pieces: the quads firstQuad.. (counting from the
    // list's first quad, all in one batch) and the quad they are cut from.
    struct Whole {
        std::size_t firstQuad;
        std::size_t quadCount;
        Vertex corners[4];
    };

    // Empties the list; clip: the clip area, until set otherwise.
    void clear(Rect clip = kNoClip);
    // Corners in order bottom-left, bottom-right, top-right, top-left. A
    // quad wholly outside the clip area, of no area or wholly transparent
    // is not added.
    void addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4]);
    // The pieces of the whole quad (count quads of four corners each, in
    // the order of addQuad, each a part of the whole with the same texture
    // coordinates there), each added as addQuad adds a quad.
    void addPieces(const Texture* texture, BlendMode blend, const Vertex (&whole)[4], const Vertex* pieces,
                   std::size_t count);
    // A rectangle that the quads added next cover with opaque pixels, as far
    // as it lies within the clip area: what was added before does not show
    // there.
    void addCover(Rect covered);
    // Cuts from each axis-aligned quad of one colour the parts that a cover
    // added after it hides (see above), and drops the covers.
    void dropHidden();
    // A black veil over all added before it, as dark as its corners' alpha
    // (0 clear to 255 black), a batch of its own.
    void addDarkening(const Vertex (&corners)[4]);
    // Names the quad as a scene's backdrop (see above); a picture of no area
    // or wholly transparent is not named.
    void addBackdrop(const Texture* texture, const Vertex (&corners)[4]);
    // The clip area of the quads added from now on.
    void setClip(Rect clip) { clip_ = clip; }
    Rect clip() const { return clip_; }
    // So large that nothing is clipped.
    static constexpr Rect kNoClip{-1e30f, -1e30f, 2e30f, 2e30f};

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    // The pictures added as pieces, in order.
    const std::vector<Whole>& wholes() const { return wholes_; }
    // The backdrops named, in order.
    const std::vector<Backdrop>& backdrops() const { return backdrops_; }

private:
    struct Cover {
        Rect area;
        std::size_t beforeQuad;  // hides the quads before this one
    };

    void addCorners(const Texture* texture, BlendMode blend, const Vertex* corners);

    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Whole> wholes_;
    std::vector<Cover> covers_;
    std::vector<Backdrop> backdrops_;
    std::size_t darkenings_ = 0;
    Rect clip_ = kNoClip;
};

// The part of a quad that lies on its texture's stored pixels, with texture
// coordinates over those pixels alone: what a renderer that keeps only the
// stored part of a trimmed picture draws, the rest being transparent. When
// the quad misses them, *clipped is a quad of no area and the result false.
bool clipToStoredPixels(const Texture& texture, const Vertex (&quad)[4], Vertex (&clipped)[4]);

// The part of both rectangles, empty (zero size) when they do not meet.
Rect intersection(const Rect& a, const Rect& b);

// What a renderer that draws a list batch by batch spends on it.
struct DrawCost {
    std::size_t drawCalls = 0;        // batches, one call each
    std::size_t triangles = 0;        // two a quad
    std::size_t textureSwitches = 0;  // batches whose texture is not the one before's
    double screensFilled = 0;         // pixels the quads cover on the screen, in screens
};

// Each quad counts the area it covers within the screen (0,0)-(screen) and
// its batch's clip area, so a quad partly off the screen counts only its
// visible part, and overlapping quads count once each: what the pixel stage
// of a renderer that clips does. A trimmed picture counts only the part on
// its stored pixels, and a darkening nothing, as a GPU draws them.
DrawCost measureDrawCost(const DrawList& drawList, Size screen);

}  // namespace engine
