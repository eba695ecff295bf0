// draw_list.h - what one frame draws: textured, coloured quads in order.
//
// The scene graph fills a draw list front to back in drawing order; a
// renderer then draws each batch with one call. Consecutive quads with the
// same texture and blend mode share a batch. Positions are in points, y up.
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
    };

    void clear();
    // Corners in order bottom-left, bottom-right, top-right, top-left.
    void addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4]);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace engine
