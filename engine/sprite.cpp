#include "engine/sprite.h"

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
    const Size size = contentSize();
    const Size whole = texture_->size();
    const float left = pictureRect_.minX() / whole.width, right = pictureRect_.maxX() / whole.width;
    const float top = pictureRect_.minY() / whole.height, bottom = pictureRect_.maxY() / whole.height;
    const Color color{255, 255, 255, opacity()};
    const Vertex corners[4] = {
        {nodeToWorld.apply(Vec2(0, 0)), left, bottom, color},
        {nodeToWorld.apply(Vec2(size.width, 0)), right, bottom, color},
        {nodeToWorld.apply(Vec2(size.width, size.height)), right, top, color},
        {nodeToWorld.apply(Vec2(0, size.height)), left, top, color},
    };
    drawList.addQuad(texture_.get(), BlendMode::Alpha, corners);
}

}  // namespace engine
