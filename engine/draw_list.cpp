#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/texture.h"

namespace engine {

namespace {

// Where, from 0 at `from` to 1 at `to`, a coordinate lies within [low, high].
bool spanWithin(float from, float to, float low, float high, float* first, float* last) {
    if (from == to) {
        *first = 0;
        *last = 1;
        return from >= low && from <= high;
    }
    float a = (low - from) / (to - from), b = (high - from) / (to - from);
    if (a > b) std::swap(a, b);
    *first = std::max(a, 0.0f);
    *last = std::min(b, 1.0f);
    return *first < *last;
}

// A convex polygon of at most 8 corners: a quad cut by the four edges of
// the screen gains at most one corner per edge.
struct Polygon {
    Vec2 corners[8];
    int count = 0;
};

// The part of the polygon where inside(point) >= 0, inside being linear.
template <class Inside>
Polygon cut(const Polygon& polygon, Inside inside) {
    Polygon kept;
    for (int i = 0; i < polygon.count; ++i) {
        const Vec2 a = polygon.corners[i], b = polygon.corners[(i + 1) % polygon.count];
        const float da = inside(a), db = inside(b);
        if (da >= 0) kept.corners[kept.count++] = a;
        if ((da >= 0) != (db >= 0)) kept.corners[kept.count++] = a + (b - a) * (da / (da - db));
    }
    return kept;
}

double area(const Polygon& polygon) {
    double twice = 0;
    for (int i = 0; i < polygon.count; ++i) {
        const Vec2 a = polygon.corners[i], b = polygon.corners[(i + 1) % polygon.count];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(twice) / 2;
}

double areaWithin(const Vertex* quad, const Rect& within) {
    Polygon polygon;
    for (int corner = 0; corner < 4; ++corner) polygon.corners[polygon.count++] = quad[corner].position;
    polygon = cut(polygon, [&](Vec2 p) { return p.x - within.minX(); });
    polygon = cut(polygon, [&](Vec2 p) { return p.y - within.minY(); });
    polygon = cut(polygon, [&](Vec2 p) { return within.maxX() - p.x; });
    polygon = cut(polygon, [&](Vec2 p) { return within.maxY() - p.y; });
    return area(polygon);
}

bool sameArea(const Rect& a, const Rect& b) { return a.origin == b.origin && a.size == b.size; }

}  // namespace

Rect intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
    const float bottom = std::max(a.minY(), b.minY()), top = std::min(a.maxY(), b.maxY());
    return Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

void DrawList::clear(Rect clip) {
    vertices_.clear();
    batches_.clear();
    clip_ = clip;
}

void DrawList::addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4]) {
    float left = corners[0].position.x, right = left, bottom = corners[0].position.y, top = bottom;
    for (const Vertex& corner : corners) {
        left = std::min(left, corner.position.x);
        right = std::max(right, corner.position.x);
        bottom = std::min(bottom, corner.position.y);
        top = std::max(top, corner.position.y);
    }
    if (right <= clip_.minX() || left >= clip_.maxX() || top <= clip_.minY() || bottom >= clip_.maxY()) return;
    // Nothing to see: a quad scaled to nothing, or wholly transparent (which
    // both blend modes leave the frame as it was).
    if (right == left || top == bottom) return;
    if (std::all_of(corners, corners + 4, [](const Vertex& corner) { return corner.color.a == 0; })) return;
    if (batches_.empty() || batches_.back().darkening || batches_.back().texture != texture ||
        batches_.back().blend != blend || !sameArea(batches_.back().clip, clip_))
        batches_.push_back({texture, blend, vertices_.size(), 0, clip_});
    vertices_.insert(vertices_.end(), corners, corners + 4);
    ++batches_.back().quadCount;
}

void DrawList::addDarkening(const Vertex (&corners)[4]) {
    if (corners[0].color.a == 0) return;
    batches_.push_back({nullptr, BlendMode::Alpha, vertices_.size(), 1, clip_, true});
    vertices_.insert(vertices_.end(), corners, corners + 4);
}

bool clipToStoredPixels(const Texture& texture, const Vertex (&quad)[4], Vertex (&clipped)[4]) {
    const Size whole = texture.size();
    const PixelRect stored = texture.storedRect();
    const float left = stored.x / whole.width, right = (stored.x + stored.width) / whole.width;
    const float top = stored.y / whole.height, bottom = (stored.y + stored.height) / whole.height;
    const float u0 = quad[0].u, u1 = quad[1].u, v0 = quad[0].v, v3 = quad[3].v;
    float s0, s1, t0, t1;
    const bool hits = spanWithin(u0, u1, left, right, &s0, &s1) && spanWithin(v0, v3, top, bottom, &t0, &t1);
    if (!hits) s0 = s1 = t0 = t1 = 0;

    const Vec2 origin = quad[0].position;
    const Color color = quad[0].color;
    const Vec2 across = quad[1].position - origin, up = quad[3].position - origin;
    const auto at = [&](float s, float t) {
        const float u = (u0 + (u1 - u0) * s - left) / (right - left);
        const float v = (v0 + (v3 - v0) * t - top) / (bottom - top);
        return Vertex{origin + across * s + up * t, std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f),
                      color};
    };
    clipped[0] = at(s0, t0);
    clipped[1] = at(s1, t0);
    clipped[2] = at(s1, t1);
    clipped[3] = at(s0, t1);
    return hits;
}

DrawCost measureDrawCost(const DrawList& drawList, Size screen) {
    DrawCost cost;
    const Texture* bound = nullptr;
    double filled = 0;
    for (const DrawList::Batch& batch : drawList.batches()) {
        if (batch.darkening) continue;
        ++cost.drawCalls;
        cost.triangles += 2 * batch.quadCount;
        if (batch.texture != bound) ++cost.textureSwitches;
        bound = batch.texture;
        const Rect area = intersection(batch.clip, Rect(0, 0, screen.width, screen.height));
        // A trimmed picture fills only the part of its quad on the pixels it keeps.
        const bool trimmed = batch.texture && batch.texture->isTrimmed();
        for (std::size_t quad = 0; quad < batch.quadCount; ++quad) {
            Vertex corners[4], stored[4];
            std::copy_n(&drawList.vertices()[batch.firstVertex + 4 * quad], 4, corners);
            if (trimmed && !clipToStoredPixels(*batch.texture, corners, stored)) continue;
            filled += areaWithin(trimmed ? stored : corners, area);
        }
    }
    const double screenArea = static_cast<double>(screen.width) * screen.height;
    cost.screensFilled = screenArea > 0 ? filled / screenArea : 0;
    return cost;
}

}  // namespace engine
