// The result screen: the chosen leg, share on every tap, the opposite
// pulses, and the way back to the legs or home.
#include <gtest/gtest.h>

#include <algorithm>

#include "screen_harness.h"
#include "screens/result/show_screen.h"

using namespace engine;

namespace {

class ResultScreen : public ScreenTest {
protected:
    void SetUp() override {
        LegNo = 2;
        game.run(ShowScreen::createScene());
        result = game.screen<ShowScreen>();
    }
    ShowScreen* result = nullptr;
};
PEDIMORA_AT_EVERY_SIZE(ResultScreen);

TEST_P(ResultScreen, ShowsTheChosenLegAndKeepsTheTailorButtonOutOfSight) {
    EXPECT_EQ(result->legSprite->picture(), "playAreaLeg_2.png");
    const Rect visible(0, 0, GetParam().width, GetParam().height);
    EXPECT_FALSE(result->tailorButton->boundingBox().intersectsRect(visible));
    EXPECT_FLOAT_EQ(result->tailorButton->scaleX(), result->meanRatio());
    EXPECT_FLOAT_EQ(result->tailorButton->scaleY(), 1);
}

TEST_P(ResultScreen, EveryTapOnShareSharesAgain) {
    game.tap(705, 735);
    game.step(0.05);
    game.tap(705, 735);
    ASSERT_EQ(game.bridge().count("share"), 2);
    const std::vector<std::string> expected = {"Pedimora", "https://pedimora.example/get", "", "",
                                               "poster.png"};
    EXPECT_EQ(game.bridge().calls().back().args, expected);
    EXPECT_EQ(game.audio().countEffects("click.mp3"), 2);
    EXPECT_TRUE(
        game.traced("bridge share \"Pedimora\" \"https://pedimora.example/get\" \"\" \"\" \"poster.png\""));
    game.step(1.0);
    EXPECT_EQ(game.runningSceneName(), "ShowScreen");  // sharing leads nowhere
}

TEST_P(ResultScreen, LevelAndShareButtonsPulseInOppositePhase) {
    game.step(0.8);
    EXPECT_NEAR(result->levelButton->scaleX(), result->uniform(0.95), 1e-4);
    EXPECT_NEAR(result->shareButton->scaleX(), result->uniform(1), 1e-4);
    game.step(0.8);
    EXPECT_NEAR(result->levelButton->scaleX(), result->uniform(1), 1e-4);
    EXPECT_NEAR(result->shareButton->scaleX(), result->uniform(0.95), 1e-4);
}

// Its press is 0.8 and then 1 times the uniform scale it rests at, as at
// 768x1024: in points it stays round, and ends at its resting size.
TEST_P(ResultScreen, APressedShareButtonStaysRound) {
    game.step(0.4);
    game.tap(705, 735);
    for (const double k : {0.8, 1.0}) {
        game.step(0.1);
        EXPECT_NEAR(result->shareButton->scaleX(), result->uniform(k), 1e-3) << k;
        EXPECT_NEAR(result->shareButton->scaleY(), result->uniform(k), 1e-3) << k;
    }
}

// It rests at the mean ratio across and 1 up; its pulse keeps that shape.
TEST_P(ResultScreen, TheTailorButtonPulsesInItsOwnShape) {
    game.step(3.0);
    float smallest = 1;
    for (int tenth = 0; tenth < 10; ++tenth) {
        game.step(0.1);
        const Node* tailor = result->tailorButton;
        EXPECT_NEAR(tailor->scaleX() / tailor->scaleY(), result->meanRatio(), 1e-4) << tenth;
        smallest = std::min(smallest, tailor->scaleY());
    }
    EXPECT_NEAR(smallest, 0.88, 0.01);  // it did pulse
}

// On a screen taller than 3:4 the round buttons are wider in design units:
// the level and share buttons move in from the right edge just far enough
// to reach past it no further than at 768x1024, where the level button's
// clear rim lies 2 units past it and the share button stays 8 inside.
TEST_P(ResultScreen, TheButtonsByTheRightEdgeStayOnTheScreen) {
    const bool designShape = GetParam().width * 4 == GetParam().height * 3;
    const struct {
        Sprite* button;
        Vec2 place;
        float rightEdge;  // at most, at their largest, uniform 1
    } cases[] = {{result->levelButton, {705, 855}, 770}, {result->shareButton, {705, 735}, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->name());
        c.button->stopAllActions();
        c.button->setScale(result->uniform(1));
        const Rect box = game.designBox(c.button);
        EXPECT_LE(box.origin.x + box.size.width, c.rightEdge + 0.01);
        EXPECT_NEAR(game.designPosition(c.button).y, c.place.y, 1e-3);
        EXPECT_NEAR(game.designPosition(c.button).x, c.place.x, designShape ? 1e-3 : 12);
    }
}

TEST_P(ResultScreen, LevelLeadsToTheLegsAndHomeLeadsHome) {
    game.tap(705, 855);
    game.step(1.3);
    EXPECT_EQ(game.runningSceneName(), "LevelScreen");
    game.director().replaceScene(ShowScreen::createScene());
    game.stepFrames(1);
    game.tap(65, 55);
    game.step(1.3);
    EXPECT_EQ(game.runningSceneName(), "HelloWorld");
    EXPECT_EQ(game.countTraced("replace LevelScreen fade 1.0"), 1);
    EXPECT_EQ(game.countTraced("replace HelloWorld fade 1.0"), 1);
}

}  // namespace
