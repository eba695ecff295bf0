// A held tool works where its working end is drawn, at every screen size:
// the probe lands on the same pixel of the tool's picture whether the
// screen is the design's 768x1024, smaller, taller or larger.
#include <gtest/gtest.h>

#include <functional>

#include "engine/image.h"
#include "screen_harness.h"
#include "screens/stages/level_1.h"
#include "screens/stages/level_2.h"
#include "screens/stages/level_3.h"

using namespace engine;

namespace {

// A finger place (design units) whose probe lands on no target of any tool.
constexpr Vec2 kFinger{200, 880};

// Holds a tool at kFinger; returns the picture drawn under the finger.
using HoldTool = std::function<const Node*(ScreenHarness&)>;

template <class Stage>
HoldTool trayTool(int k, Sprite* Stage::*drawnInstead = nullptr) {
    return [k, drawnInstead](ScreenHarness& game) -> const Node* {
        LegNo = 1;
        game.run(Stage::createScene());
        game.step(7.5);
        Stage* stage = game.screen<Stage>();
        stage->toolNo = k;
        game.touchDownOn(stage->toolSprite[k]);
        game.touchMove(kFinger.x, kFinger.y);
        if (!stage->toolDrag[k]) return nullptr;
        return drawnInstead ? stage->*drawnInstead : stage->toolSprite[k];
    };
}

const Node* holdStage3Shower(ScreenHarness& game) {
    LegNo = 1;
    game.run(Level_3::createScene());
    game.step(5.5);
    Level_3* stage = game.screen<Level_3>();
    game.touchDownOn(stage->toolSprite[1]);  // the x-ray
    game.touchUp(kFinger.x, kFinger.y);
    game.step(3.6);
    game.touchDown(game.designPosition(stage->showerSprite).x, game.designPosition(stage->showerSprite).y);
    game.touchMove(kFinger.x, kFinger.y);
    return stage->toolDrag[2] ? stage->showerSprite : nullptr;
}

struct Held {
    const char* name;
    HoldTool hold;
};

const Held kHeldTools[] = {
    {"stage 1 injection", trayTool<Level_1>(1)},
    {"stage 1 ice pack", trayTool<Level_1>(2)},
    {"stage 1 cotton", trayTool<Level_1>(3)},
    {"stage 1 plucker", trayTool<Level_1>(4)},
    {"stage 1 shower", trayTool<Level_1>(5, &Level_1::useShower)},
    {"stage 2 tube", trayTool<Level_2>(1, &Level_2::useTube)},
    {"stage 2 tool 2", trayTool<Level_2>(2)},
    {"stage 2 spray", trayTool<Level_2>(3)},
    {"stage 2 thread", trayTool<Level_2>(4)},
    {"stage 2 covering", trayTool<Level_2>(5)},
    {"stage 3 shower", holdStage3Shower},
};

// Where the probe is, in the pixels of the picture drawn under the finger.
Vec2 probeInPicture(Size size, const Held& tool) {
    ScreenHarness game(size);
    const Node* drawn = tool.hold(game);
    EXPECT_NE(drawn, nullptr) << tool.name << " was not picked at " << size.width << "x" << size.height;
    if (drawn == nullptr) return {};
    return drawn->convertToNodeSpace(game.find("tipProbe")->position());
}

TEST(WorkingEnd, StaysOnTheSamePixelOfTheToolAtEverySize) {
    for (const Held& tool : kHeldTools) {
        const Vec2 atDesignSize = probeInPicture({768, 1024}, tool);
        for (Size size : {Size{600, 800}, Size{720, 1280}, Size{1080, 1920}, Size{1536, 2048}}) {
            const Vec2 at = probeInPicture(size, tool);
            EXPECT_NEAR(at.x, atDesignSize.x, 0.05)
                << tool.name << " at " << size.width << "x" << size.height;
            EXPECT_NEAR(at.y, atDesignSize.y, 0.05)
                << tool.name << " at " << size.width << "x" << size.height;
        }
    }
}

// The thread works at the finger, with no probe offset, so its needle's
// point must be drawn there: the probe falls on the needle, and nothing of
// the needle or its thread lies further right than the point's round end.
TEST(WorkingEnd, IsTheThreadsNeedlePoint) {
    const Held& thread = kHeldTools[8];
    ASSERT_STREQ(thread.name, "stage 2 thread");
    const Vec2 probe = probeInPicture({768, 1024}, thread);
    Image picture;
    std::string error;
    ASSERT_TRUE(loadPng(std::string(PEDIMORA_DRAWN_PICTURE_DIR) + "/use_thread.png", &picture, &error))
        << error;
    const auto alphaAt = [&picture](int x, int yUp) {
        const int row = picture.height - 1 - yUp;
        return picture.pixels[(static_cast<std::size_t>(row) * picture.width + x) * 4 + 3];
    };
    const int tipX = static_cast<int>(probe.x), tipY = static_cast<int>(probe.y);
    EXPECT_GT(alphaAt(tipX, tipY), 0) << "no needle under the probe at " << tipX << ", " << tipY;
    constexpr int kRoundEnd = 3;  // the outline's round join beyond the point
    for (int y = 0; y < picture.height; ++y)
        for (int x = tipX + kRoundEnd + 1; x < picture.width; ++x)
            ASSERT_EQ(alphaAt(x, y), 0) << "drawn right of the point, at " << x << ", " << y << " (y up)";
}

}  // namespace
