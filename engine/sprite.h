// sprite.h - a node that shows a picture.
//
// The sprite's content size is its picture's size in pixels; changing the
// picture changes the size. Pictures are loaded through the director's
// texture cache by file name, so a missing file shows the placeholder.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

class Texture;

class Sprite : public Node {
public:
    static std::unique_ptr<Sprite> create(const std::string& picture);

    void setPicture(const std::string& picture);
    const std::string& picture() const;
    const Texture* texture() const { return texture_; }
    const char* className() const override { return "Sprite"; }
    std::string sourceFile() const override { return picture(); }

protected:
    void draw(DrawList& drawList, const AffineTransform& nodeToWorld) override;

private:
    Texture* texture_ = nullptr;
};

}  // namespace engine
