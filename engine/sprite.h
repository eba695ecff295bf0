// sprite.h - a node that shows a picture.
//
// The sprite's content size is its picture's size in pixels; changing the
// picture changes the size. A sprite can show a part of its picture instead
// (one cell of a strip of glyphs, say); its size is then the part's size.
// Pictures are loaded through the director's texture cache by file name, so
// a missing file shows the placeholder. Sizes, boxes and the quad drawn are
// always those of the whole picture, even when its file keeps only a
// trimmed part of it (texture.h): the renderer draws only that part. While
// it is not turned, a sprite draws its picture as the pieces that hold
// visible pixels (draw_list.h), so the empty space between them costs no
// filling.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/node.h"

namespace engine {

class Texture;

class Sprite : public Node {
public:
    static std::unique_ptr<Sprite> create(const std::string& picture);

    // Shows the whole picture.
    void setPicture(const std::string& picture);
    const std::string& picture() const;
    // Shows only this part of the picture, in its pixels from the top-left
    // corner; setPicture shows the whole picture again.
    void setPictureRect(Rect pixels);
    Rect pictureRect() const { return pictureRect_; }
    const Texture* texture() const { return texture_.get(); }
    // Makes the picture its scene's backdrop, which a screen of another
    // shape than the game's shows running on into the letterbox's bars
    // (letterbox_bars.h). Off at creation.
    void setBackdrop(bool backdrop) { backdrop_ = backdrop; }
    const char* className() const override { return "Sprite"; }
    std::string sourceFile() const override { return picture(); }

protected:
    void draw(DrawList& drawList, const AffineTransform& nodeToWorld) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect pictureRect_;
    bool backdrop_ = false;
    std::vector<Vertex> pieces_;  // kept between frames for its memory
};

}  // namespace engine
