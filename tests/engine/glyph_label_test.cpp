// A line of glyphs cut from a strip: which cells it shows, where, and how
// wide the line is.
#include "engine/glyph_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine_fixture.h"

namespace {

// The strip "abc", three cells of 10x4; the label has room for three.
class GlyphLabelTest : public EngineTest {
protected:
    GlyphLabelTest() {
        label = runScene("Label")->addChild(engine::GlyphLabel::create("abc.png", "abc", {10, 4}, 3));
    }

    // For each cell drawn: the left edge of its part of the strip and its x.
    std::vector<std::pair<float, float>> drawnCells() const {
        std::vector<std::pair<float, float>> cells;
        for (engine::Node* child : label->children()) {
            if (!child->isVisible()) continue;
            auto* cell = static_cast<engine::Sprite*>(child);
            cells.emplace_back(cell->pictureRect().minX(), cell->position().x);
        }
        return cells;
    }

    engine::GlyphLabel* label = nullptr;
};

TEST_F(GlyphLabelTest, ShowsTheCellOfEachCharacterSideBySide) {
    const struct {
        const char* text;
        std::vector<std::pair<float, float>> cells;
        float width;
    } cases[] = {
        {"cab", {{20, 5}, {0, 15}, {10, 25}}, 30},
        {"b", {{10, 5}}, 10},
        {"bxb", {{10, 5}, {10, 15}}, 20},             // not in the strip: left out
        {"abcab", {{0, 5}, {10, 15}, {20, 25}}, 30},  // past the room: cut
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        label->setText(c.text);
        EXPECT_EQ(drawnCells(), c.cells) << c.text;
        EXPECT_EQ(label->contentSize(), engine::Size(c.width, 4)) << c.text;
        EXPECT_EQ(label->text(), c.text);
    }
}

}  // namespace
