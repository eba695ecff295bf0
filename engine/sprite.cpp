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
    setContentSize(texture_->size());
}

const std::string& Sprite::picture() const { return texture_->file(); }

void Sprite::draw(DrawList& drawList, const AffineTransform& nodeToWorld) {
    if (opacity() == 0) return;
    const Size size = contentSize();
    const Color color{255, 255, 255, opacity()};
    const Vertex corners[4] = {
        {nodeToWorld.apply(Vec2(0, 0)), 0, 1, color},
        {nodeToWorld.apply(Vec2(size.width, 0)), 1, 1, color},
        {nodeToWorld.apply(Vec2(size.width, size.height)), 1, 0, color},
        {nodeToWorld.apply(Vec2(0, size.height)), 0, 0, color},
    };
    drawList.addQuad(texture_, BlendMode::Alpha, corners);
}

}  // namespace engine
