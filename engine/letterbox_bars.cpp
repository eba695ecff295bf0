#include "engine/letterbox_bars.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// One axis of a backdrop: where its picture lies on the screen, and the
// texture coordinate at each end.
struct Axis {
    float low, high;
    float textureAtLow, textureAtHigh;
};

Axis axis(float from, float to, float textureFrom, float textureTo) {
    if (from <= to) return {from, to, textureFrom, textureTo};
    return {to, from, textureTo, textureFrom};
}

// Splits [from, to] at the edges of the picture and of its mirrored copies
// beside it, giving each part with its texture coordinates at both ends.
void forEachCopy(const Axis& picture, float from, float to,
                 const std::function<void(float, float, float, float)>& part) {
    const float length = picture.high - picture.low;
    const auto texture = [&](float at, double copy) {
        float t = static_cast<float>((at - picture.low) / length - copy);
        // Every other copy is mirrored, so each meets its neighbour edge to edge.
        if (static_cast<long long>(copy) % 2 != 0) t = 1 - t;
        return picture.textureAtLow + t * (picture.textureAtHigh - picture.textureAtLow);
    };
    for (float start = from; start < to;) {
        const double copy = std::floor((start - picture.low) / length);
        const float end = std::min(to, static_cast<float>(picture.low + (copy + 1) * length));
        if (end <= start) break;  // past float precision: nothing more to split
        part(start, end, texture(start, copy), texture(end, copy));
        start = end;
    }
}

bool isUpright(const Vertex (&q)[4]) {
    return q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
           q[0].position.x == q[3].position.x && q[1].position.x == q[2].position.x;
}

void addBars(const DrawList::Backdrop& backdrop, Size visible, const Rect& screen, DrawList* bars) {
    const Vertex(&q)[4] = backdrop.corners;
    if (!isUpright(q)) return;  // a turned backdrop has no edges along the bars
    const Axis across = axis(q[0].position.x, q[1].position.x, q[0].u, q[1].u);
    const Axis down = axis(q[0].position.y, q[3].position.y, q[0].v, q[3].v);
    // Past each edge of the game's area that the picture has reached, as
    // far as a bar reaches; where a scene moving in has not reached an edge
    // yet, no further than its picture, so that it never shows in a bar on
    // the far side of the scene it covers.
    const float left = std::max(screen.minX(), across.low <= 0 ? across.low + screen.minX() : across.low);
    const float right =
        std::min(screen.maxX(),
                 across.high >= visible.width ? across.high + screen.maxX() - visible.width : across.high);
    const float bottom = std::max(screen.minY(), down.low <= 0 ? down.low + screen.minY() : down.low);
    const float top = std::min(
        screen.maxY(), down.high >= visible.height ? down.high + screen.maxY() - visible.height : down.high);
    const float gameBottom = std::clamp(0.0f, bottom, top), gameTop = std::clamp(visible.height, bottom, top);
    const Rect bands[] = {
        {left, bottom, right - left, gameBottom - bottom},
        {left, gameTop, right - left, top - gameTop},
        {left, gameBottom, std::min(right, 0.0f) - left, gameTop - gameBottom},
        {std::max(left, visible.width), gameBottom, right - std::max(left, visible.width),
         gameTop - gameBottom},
    };
    const Color color = q[0].color;
    for (const Rect& band : bands) {
        if (band.size.width <= 0 || band.size.height <= 0) continue;
        forEachCopy(across, band.minX(), band.maxX(), [&](float x0, float x1, float u0, float u1) {
            forEachCopy(down, band.minY(), band.maxY(), [&](float y0, float y1, float v0, float v1) {
                const Vec2 at = screen.origin;
                const Vertex corners[4] = {{Vec2(x0, y0) - at, u0, v0, color},
                                           {Vec2(x1, y0) - at, u1, v0, color},
                                           {Vec2(x1, y1) - at, u1, v1, color},
                                           {Vec2(x0, y1) - at, u0, v1, color}};
                bars->addQuad(backdrop.texture, BlendMode::Alpha, corners);
            });
        });
    }
}

}  // namespace

Rect screenAround(Size visible, Size screen) {
    return {(visible.width - screen.width) / 2, (visible.height - screen.height) / 2, screen.width,
            screen.height};
}

DrawList letterboxBars(const DrawList& game, Size visible, Rect screen) {
    DrawList bars;
    const bool hasBars = screen.minX() < 0 || screen.minY() < 0 || screen.maxX() > visible.width ||
                         screen.maxY() > visible.height;
    if (!hasBars || game.backdrops().empty()) return bars;
    std::vector<const Vertex*> darkenings;
    for (const DrawList::Batch& batch : game.batches())
        if (batch.darkening) darkenings.push_back(&game.vertices()[batch.firstVertex]);
    std::size_t darkened = 0;
    const auto darkenUpTo = [&](std::size_t count) {
        for (; darkened < std::min(count, darkenings.size()); ++darkened) {
            const Color black = darkenings[darkened][0].color;
            const Size whole = screen.size;
            bars.addDarkening({{Vec2(0, 0), 0, 0, black},
                               {Vec2(whole.width, 0), 0, 0, black},
                               {Vec2(whole.width, whole.height), 0, 0, black},
                               {Vec2(0, whole.height), 0, 0, black}});
        }
    };
    for (const DrawList::Backdrop& backdrop : game.backdrops()) {
        darkenUpTo(backdrop.darkeningsBefore);
        addBars(backdrop, visible, screen, &bars);
    }
    darkenUpTo(darkenings.size());
    return bars;
}

}  // namespace engine
