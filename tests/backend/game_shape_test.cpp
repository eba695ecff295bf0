// The shapes the game plays at, from any room: the window's and headless
// runs' --size, and the browser's window.
#include "engine/backend/game_shape.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(GameShape, TheLargestOfTheGamesShapesWithinTheRoom) {
    const struct {
        const char* what;
        Size room, shape;
    } cases[] = {
        {"the design's 3:4", {768, 1024}, {768, 1024}},
        {"a tall phone's 9:16", {1080, 1920}, {1080, 1920}},
        {"a tablet between the two", {1640, 2360}, {1640, 2360}},
        {"a tablet lying on its side: as high, 3:4", {2048, 1536}, {1152, 1536}},
        {"a laptop's screen: as high, 3:4", {1366, 1024}, {768, 1024}},
        {"square: as high, 3:4", {800, 800}, {600, 800}},
        {"a 19.5:9 phone: as wide, 9:16, rounded to whole points", {390, 844}, {390, 693}},
        {"a 390x844 phone in the page, at three pixels a point", {1170, 2532}, {1170, 2080}},
        {"9:16 exactly, whatever 16/9 rounds to", {1170, 2080}, {1170, 2080}},
        {"no room", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        const Size shape = gameShapeWithin(c.room);
        EXPECT_EQ(shape.width, c.shape.width) << c.what;
        EXPECT_EQ(shape.height, c.shape.height) << c.what;
    }
}

}  // namespace
