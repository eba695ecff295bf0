// What a frame draws and in which order, read from the draw list.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine_fixture.h"

namespace {

// scene > parent > children added in this order with these z-orders; "a"
// has children of its own.
class DrawOrderTest : public EngineTest {
protected:
    DrawOrderTest() {
        engine::Scene* scene = runScene("Drawing");
        sprites["parent"] = scene->addChild(engine::Sprite::create("parent"));
        sprites["parent"]->setPosition({300, 400});  // on the screen, children and all
        const std::pair<const char*, int> children[] = {{"a", 1}, {"b", -1}, {"c", 0},
                                                        {"d", 1}, {"e", -2}, {"f", 0}};
        for (auto [name, z] : children)
            sprites[name] = sprites["parent"]->addChild(engine::Sprite::create(name), z);
        sprites["a.behind"] = sprites["a"]->addChild(engine::Sprite::create("a.behind"), -1);
        sprites["a.front"] = sprites["a"]->addChild(engine::Sprite::create("a.front"));
    }

    // The pictures drawn, back to front. Every sprite here has a picture of
    // its own, so each batch is one sprite.
    std::vector<std::string> drawnPictures() {
        engine::DrawList list;
        director().buildDrawList(list);
        std::vector<std::string> pictures;
        for (const engine::DrawList::Batch& batch : list.batches())
            pictures.insert(pictures.end(), batch.quadCount, batch.texture->file());
        return pictures;
    }

    std::map<std::string, engine::Sprite*> sprites;
};

struct DrawCase {
    const char* name;
    std::function<void(std::map<std::string, engine::Sprite*>&)> change;
    std::vector<std::string> drawn;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawOrder : public DrawOrderTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawOrder, FollowsZThenInsertionAndHidesWhatIsInvisible) {
    GetParam().change(sprites);
    EXPECT_EQ(drawnPictures(), GetParam().drawn);
}

using Sprites = std::map<std::string, engine::Sprite*>;

INSTANTIATE_TEST_SUITE_P(
    Trees, DrawOrder,
    ::testing::Values(
        DrawCase{"asBuilt", [](Sprites&) {}, {"e", "b", "parent", "c", "f", "a.behind", "a", "a.front", "d"}},
        DrawCase{"invisibleParentHidesItsChildren", [](Sprites& s) { s["parent"]->setVisible(false); }, {}},
        DrawCase{"invisibleChildHidesOnlyItsSubtree",
                 [](Sprites& s) { s["a"]->setVisible(false); },
                 {"e", "b", "parent", "c", "f", "d"}},
        // Opacity is a node's own: a see-through parent still shows its children.
        DrawCase{"transparentParentKeepsItsChildren",
                 [](Sprites& s) { s["parent"]->setOpacity(0); },
                 {"e", "b", "c", "f", "a.behind", "a", "a.front", "d"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawOrderTest, ChildrenListsInDrawingOrder) {
    std::vector<std::string> names;
    for (engine::Node* child : sprites["parent"]->children()) names.push_back(child->sourceFile());
    EXPECT_EQ(names, (std::vector<std::string>{"e", "b", "c", "f", "a", "d"}));
}

}  // namespace
