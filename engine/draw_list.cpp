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

// Whether the quad is a rectangle of the screen of one colour whose u runs
// along x and v along y, so that a part of it is a rectangle too, with
// texture coordinates from its corners alone.
bool isUpright(const Vertex* q) {
    const auto same = [](const Color& a, const Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
           q[0].position.x == q[3].position.x && q[1].position.x == q[2].position.x && q[0].u == q[3].u &&
           q[1].u == q[2].u && q[0].v == q[1].v && q[2].v == q[3].v && same(q[0].color, q[1].color) &&
           same(q[0].color, q[2].color) && same(q[0].color, q[3].color);
}

// The part of an upright quad from x0 to x1 and y0 to y1 (within it), its
// texture coordinates where the whole quad has them there.
void uprightPart(const Vertex* q, float x0, float y0, float x1, float y1, std::vector<Vertex>* out) {
    // Weighted from both ends, so that a texture coordinate that the
    // sprite computed as pixels over size comes out the same again.
    const auto along = [](float from, float to, float at, float fromValue, float toValue) {
        return (fromValue * (to - at) + toValue * (at - from)) / (to - from);
    };
    const auto u = [&](float x) { return along(q[0].position.x, q[1].position.x, x, q[0].u, q[1].u); };
    const auto v = [&](float y) { return along(q[0].position.y, q[3].position.y, y, q[0].v, q[3].v); };
    // Corners in the same turn as the quad's, which a flipped sprite reverses.
    const bool flipX = q[1].position.x < q[0].position.x, flipY = q[3].position.y < q[0].position.y;
    const float left = flipX ? x1 : x0, right = flipX ? x0 : x1, bottom = flipY ? y1 : y0,
                top = flipY ? y0 : y1;
    const Color color = q[0].color;
    out->push_back({{left, bottom}, u(left), v(bottom), color});
    out->push_back({{right, bottom}, u(right), v(bottom), color});
    out->push_back({{right, top}, u(right), v(top), color});
    out->push_back({{left, top}, u(left), v(top), color});
}

// Cuts the rectangle out of each upright quad of *quads (four corners each)
// that it overlaps, leaving up to four quads around it; false if it
// overlaps none.
bool cutAway(const Rect& hole, std::vector<Vertex>* quads, std::vector<Vertex>* scratch) {
    scratch->clear();
    bool cut = false;
    for (std::size_t first = 0; first < quads->size(); first += 4) {
        const Vertex* q = &(*quads)[first];
        const float x0 = std::min(q[0].position.x, q[1].position.x),
                    x1 = std::max(q[0].position.x, q[1].position.x);
        const float y0 = std::min(q[0].position.y, q[3].position.y),
                    y1 = std::max(q[0].position.y, q[3].position.y);
        const float hx0 = std::max(x0, hole.minX()), hx1 = std::min(x1, hole.maxX());
        const float hy0 = std::max(y0, hole.minY()), hy1 = std::min(y1, hole.maxY());
        if (hx0 >= hx1 || hy0 >= hy1) {
            scratch->insert(scratch->end(), q, q + 4);
            continue;
        }
        cut = true;
        if (y0 < hy0) uprightPart(q, x0, y0, x1, hy0, scratch);
        if (hy1 < y1) uprightPart(q, x0, hy1, x1, y1, scratch);
        if (x0 < hx0) uprightPart(q, x0, hy0, hx0, hy1, scratch);
        if (hx1 < x1) uprightPart(q, hx1, hy0, x1, hy1, scratch);
    }
    quads->swap(*scratch);
    return cut;
}

}  // namespace

Rect intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
    const float bottom = std::max(a.minY(), b.minY()), top = std::min(a.maxY(), b.maxY());
    return Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

void DrawList::clear(Rect clip) {
    vertices_.clear();
    batches_.clear();
    wholes_.clear();
    covers_.clear();
    backdrops_.clear();
    darkenings_ = 0;
    clip_ = clip;
}

void DrawList::addQuad(const Texture* texture, BlendMode blend, const Vertex (&corners)[4]) {
    addCorners(texture, blend, corners);
}

void DrawList::addCorners(const Texture* texture, BlendMode blend, const Vertex* corners) {
    float left = corners[0].position.x, right = left, bottom = corners[0].position.y, top = bottom;
    for (const Vertex* corner = corners; corner != corners + 4; ++corner) {
        left = std::min(left, corner->position.x);
        right = std::max(right, corner->position.x);
        bottom = std::min(bottom, corner->position.y);
        top = std::max(top, corner->position.y);
    }
    if (right <= clip_.minX() || left >= clip_.maxX() || top <= clip_.minY() || bottom >= clip_.maxY())
        return;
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

void DrawList::addPieces(const Texture* texture, BlendMode blend, const Vertex (&whole)[4],
                         const Vertex* pieces, std::size_t count) {
    const std::size_t firstQuad = vertices_.size() / 4;
    for (std::size_t piece = 0; piece < count; ++piece) addCorners(texture, blend, pieces + 4 * piece);
    const std::size_t added = vertices_.size() / 4 - firstQuad;
    if (added == 0) return;
    wholes_.push_back({firstQuad, added, {whole[0], whole[1], whole[2], whole[3]}});
}

void DrawList::addCover(Rect covered) {
    const Rect area = intersection(covered, clip_);
    if (area.size.width > 0 && area.size.height > 0) covers_.push_back({area, vertices_.size() / 4});
}

void DrawList::dropHidden() {
    if (covers_.empty()) return;
    const std::vector<Vertex> vertices = std::move(vertices_);
    const std::vector<Batch> batches = std::move(batches_);
    const std::vector<Whole> wholes = std::move(wholes_);
    const std::vector<Cover> covers = std::move(covers_);
    std::vector<Backdrop> backdrops = std::move(backdrops_);
    clear();
    backdrops_ = std::move(backdrops);
    std::vector<Vertex> kept, scratch;
    std::size_t nextWhole = 0;
    for (const Batch& batch : batches) {
        setClip(batch.clip);
        const Vertex* corners = &vertices[batch.firstVertex];
        if (batch.darkening) {
            addDarkening({corners[0], corners[1], corners[2], corners[3]});
            continue;
        }
        const std::size_t firstQuad = batch.firstVertex / 4;
        for (std::size_t quad = firstQuad; quad < firstQuad + batch.quadCount;) {
            // A picture's pieces are cut together and stay pieces of its whole.
            const bool pieces = nextWhole < wholes.size() && wholes[nextWhole].firstQuad == quad;
            const std::size_t count = pieces ? wholes[nextWhole].quadCount : 1;
            const Vertex* whole = pieces ? wholes[nextWhole].corners : &vertices[4 * quad];
            kept.assign(&vertices[4 * quad], &vertices[4 * (quad + count)]);
            bool upright = true;
            for (std::size_t q = 0; q < kept.size(); q += 4) upright = upright && isUpright(&kept[q]);
            bool cut = false;
            for (const Cover& cover : covers)
                if (upright && cover.beforeQuad > quad) cut = cutAway(cover.area, &kept, &scratch) || cut;
            if (pieces || cut)
                addPieces(batch.texture, batch.blend, {whole[0], whole[1], whole[2], whole[3]}, kept.data(),
                          kept.size() / 4);
            else
                addCorners(batch.texture, batch.blend, kept.data());
            nextWhole += pieces;
            quad += count;
        }
    }
}

void DrawList::addBackdrop(const Texture* texture, const Vertex (&corners)[4]) {
    const Vec2 along = corners[1].position - corners[0].position,
               up = corners[3].position - corners[0].position;
    if (corners[0].color.a == 0 || along.x * up.y - along.y * up.x == 0) return;
    backdrops_.push_back({texture, {corners[0], corners[1], corners[2], corners[3]}, darkenings_});
}

void DrawList::addDarkening(const Vertex (&corners)[4]) {
    if (corners[0].color.a == 0) return;
    ++darkenings_;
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
