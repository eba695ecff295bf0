// design_space.h - the game's layout space, 768 by 1024 points portrait.
//
// Screens lay out in these design units and scale by the visible size;
// replay files and scene dumps use them too, so they mean the same at every
// window size.
#pragma once

#include "engine/geometry.h"

namespace engine {

constexpr Size kDesignSize{768, 1024};

inline Vec2 designToPoints(Vec2 design, Size visible) {
    return {design.x * visible.width / kDesignSize.width, design.y * visible.height / kDesignSize.height};
}

inline Vec2 pointsToDesign(Vec2 points, Size visible) {
    return {points.x * kDesignSize.width / visible.width, points.y * kDesignSize.height / visible.height};
}

}  // namespace engine
