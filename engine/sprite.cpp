#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::create(const std::string& picture) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setPicture(picture);
    return sprite;
}

void Sprite::setPicture(const std::string& picture) {
    texture_ = Director::current()->textureCache().get(picture);
    setPictureRect({0, 0, texture_->size().width, texture_->size().height});
}

void Sprite::setPictureRect(Rect pixels) {
    pictureRect_ = pixels;
    setContentSize(pixels.size);
}

const std::string& Sprite::picture() const { return texture_->file(); }

void Sprite::draw(DrawList& drawList, const AffineTransform& nodeToWorld) {
    if (opacity() == 0) return;
    const Size whole = texture_->size();
    const Color color{255, 255, 255, opacity()};
    const Rect& shown = pictureRect_;
    // The point (x, y) of the picture, in its pixels from the top-left
    // corner: computed the same way for every quad, so that pieces meeting
    // at an edge meet exactly.
    const auto at = [&](float x, float y) {
        return Vertex{nodeToWorld.apply(Vec2(x - shown.minX(), shown.maxY() - y)), x / whole.width,
                      y / whole.height, color};
    };
    const auto quad = [&](Vertex* corners, float left, float top, float right, float bottom) {
        corners[0] = at(left, bottom);
        corners[1] = at(right, bottom);
        corners[2] = at(right, top);
        corners[3] = at(left, top);
    };
    Vertex corners[4];
    quad(corners, shown.minX(), shown.minY(), shown.maxX(), shown.maxY());
    if (backdrop_) drawList.addBackdrop(texture_.get(), corners);

    // Pieces and covers only where they stay axis-aligned: then each edge
    // between two pieces is one horizontal or vertical line, which a GPU
    // fills on one side or the other, never both and never neither, and a
    // cover is a rectangle of the screen.
    if (nodeToWorld.b != 0 || nodeToWorld.c != 0) {
        drawList.addQuad(texture_.get(), BlendMode::Alpha, corners);
        return;
    }
    const auto within = [&](const PixelRect& part, float* left, float* top, float* right, float* bottom) {
        *left = std::max<float>(part.x, shown.minX());
        *right = std::min<float>(part.x + part.width, shown.maxX());
        *top = std::max<float>(part.y, shown.minY());
        *bottom = std::min<float>(part.y + part.height, shown.maxY());
        return *left < *right && *top < *bottom;
    };
    float left, top, right, bottom;
    for (const PixelRect& part : texture_->opaqueParts()) {
        if (color.a != 255 || !within(part, &left, &top, &right, &bottom)) continue;
        const Vec2 a = at(left, top).position, b = at(right, bottom).position;
        drawList.addCover(
            Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
    }
    const std::vector<PixelRect>& parts = texture_->visibleParts();
    if (parts.size() <= 1) {
        drawList.addQuad(texture_.get(), BlendMode::Alpha, corners);
        return;
    }
    pieces_.clear();
    for (const PixelRect& part : parts) {
        if (!within(part, &left, &top, &right, &bottom)) continue;
        pieces_.resize(pieces_.size() + 4);
        quad(&pieces_[pieces_.size() - 4], left, top, right, bottom);
    }
    drawList.addPieces(texture_.get(), BlendMode::Alpha, corners, pieces_.data(), pieces_.size() / 4);
}

}  // namespace engine
