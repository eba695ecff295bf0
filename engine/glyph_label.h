// glyph_label.h - a line of text drawn with glyphs cut from one picture.
//
// The picture is a strip of equal cells, one for each character of
// `glyphs`, in that order from the left:
//
//   auto sum = GlyphLabel::create("digits.png", "0123456789+=?", {64, 96}, 5);
//   sum->setText("7+5=?");
//
// A label has room for a fixed number of characters; it draws as many cells
// as its text has (longer text is cut, characters missing from the strip
// are left out), and its content size is the width of those cells, so its
// position with the usual anchor (0.5, 0.5) is the middle of the line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

class Sprite;

class GlyphLabel : public Node {
public:
    static std::unique_ptr<GlyphLabel> create(const std::string& picture, std::string glyphs, Size cell,
                                              std::size_t capacity);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const char* className() const override { return "GlyphLabel"; }

private:
    std::string glyphs_;
    Size cell_;
    std::vector<Sprite*> cells_;
    std::string text_;
};

}  // namespace engine
