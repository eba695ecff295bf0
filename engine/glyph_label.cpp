#include "engine/glyph_label.h"

#include "engine/sprite.h"

namespace engine {

std::unique_ptr<GlyphLabel> GlyphLabel::create(const std::string& picture, std::string glyphs, Size cell,
                                               std::size_t capacity) {
    auto label = std::make_unique<GlyphLabel>();
    label->glyphs_ = std::move(glyphs);
    label->cell_ = cell;
    for (std::size_t i = 0; i < capacity; ++i)
        label->cells_.push_back(label->addChild(Sprite::create(picture)));
    label->setText("");
    return label;
}

void GlyphLabel::setText(const std::string& text) {
    text_ = text;
    std::size_t shown = 0;
    for (char c : text) {
        if (shown == cells_.size()) break;
        const std::size_t glyph = glyphs_.find(c);
        if (glyph == std::string::npos) continue;
        Sprite* cell = cells_[shown++];
        cell->setPictureRect({cell_.width * static_cast<float>(glyph), 0, cell_.width, cell_.height});
        cell->setPosition({cell_.width * (static_cast<float>(shown) - 0.5f), cell_.height / 2});
        cell->setVisible(true);
    }
    for (std::size_t i = shown; i < cells_.size(); ++i) cells_[i]->setVisible(false);
    setContentSize({cell_.width * static_cast<float>(shown), cell_.height});
}

}  // namespace engine
