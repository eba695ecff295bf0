// The leg selection screen: slide-ins, the one accepted choice, the home
// button, and what happens when both lead away at once.
#include <gtest/gtest.h>

#include "screen_harness.h"
#include "screens/leg_selection/level_screen.h"

using namespace engine;

namespace {

// Where the leg buttons come to rest (design units), button 1 to 4.
constexpr Vec2 kLeg[5] = {{}, {225, 570}, {582, 570}, {225, 250}, {582, 250}};
constexpr Vec2 kHome{65, 55};

class LegSelection : public ScreenTest {
protected:
    void SetUp() override { game.run(LevelScreen::createScene()); }
    LevelScreen* legs() { return game.screen<LevelScreen>(); }
    int visibleMarks() {
        int marks = 0;
        for (int k = 1; k <= 4; ++k) marks += legs()->rightMark[k]->opacity() == 255;
        return marks;
    }
};
PEDIMORA_AT_EVERY_SIZE(LegSelection);

TEST_P(LegSelection, EveryCreationAsksForOneFullScreenAd) {
    EXPECT_EQ(game.bridge().count("showFullScreenAd"), 1);
    game.director().replaceScene(LevelScreen::createScene());
    EXPECT_EQ(game.bridge().count("showFullScreenAd"), 2);
}

TEST_P(LegSelection, ButtonsStartOutsideAndSlideIntoATwoByTwoGridThatDoesNotOverlap) {
    LevelScreen* s = legs();
    const Rect visible(0, 0, GetParam().width, GetParam().height);
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(s->legButton[k]->boundingBox().intersectsRect(visible)) << k;
    game.step(1.8);
    for (int k = 1; k <= 4; ++k) {
        const Vec2 at = game.designPosition(s->legButton[k]);
        EXPECT_NEAR(at.x, kLeg[k].x, 0.01) << k;
        EXPECT_NEAR(at.y, kLeg[k].y, 0.01) << k;
        EXPECT_TRUE(s->legButton[k]->boundingBox().size.width > 96 * s->SCALE_RATIO_X) << "a finger fits";
        for (int other = k + 1; other <= 4; ++other)
            EXPECT_FALSE(s->legButton[k]->boundingBox().intersectsRect(s->legButton[other]->boundingBox()))
                << k << " and " << other;
        EXPECT_EQ(s->rightMark[k]->parent(), s->legButton[k]);
        EXPECT_EQ(s->rightMark[k]->opacity(), 0);
    }
}

TEST_P(LegSelection, ButtonsCannotBeTouchedBeforeTheySlideIn) {
    game.step(0.4);
    for (int k = 1; k <= 4; ++k) game.tap(kLeg[k].x, kLeg[k].y);
    EXPECT_EQ(legs()->legChosen, 0);
    EXPECT_EQ(game.audio().effects().size(), 0u);
    EXPECT_EQ(LegNo, 0);
}

TEST_P(LegSelection, TwoQuickTouchesChooseOnlyTheFirstLeg) {
    game.step(2.0);
    game.tap(kLeg[2].x, kLeg[2].y);
    game.step(0.1);
    game.tap(kLeg[3].x, kLeg[3].y);
    EXPECT_EQ(LegNo, 2);
    EXPECT_EQ(legs()->rightMark[2]->opacity(), 255);
    EXPECT_EQ(visibleMarks(), 1);
    EXPECT_EQ(game.audio().countEffects("click.mp3"), 1);
    game.step(1.5);
    EXPECT_EQ(game.countTraced("replace Level_1 fade 1.0"), 1);
    EXPECT_EQ(game.runningSceneName(), "Level_1");
}

TEST_P(LegSelection, ALegStillSlidingInCanBeChosenWhereItIsNow) {
    game.step(0.9);  // button 1 is on its way from the left
    const Vec2 now = legs()->legButton[1]->position();
    const Vec2 design = pointsToDesign(now, game.director().visibleSize());
    ASSERT_LT(design.x, kLeg[1].x - 20);
    game.tap(design.x, design.y);
    ASSERT_EQ(LegNo, 1);
    ASSERT_NE(legs()->selectParticle, nullptr);
    EXPECT_EQ(legs()->selectParticle->position(), now);
    EXPECT_EQ(legs()->selectParticle->localZOrder(), 500);
}

TEST_P(LegSelection, TheChosenButtonEndsAtStretchOne) {
    game.step(2.0);
    game.tap(kLeg[4].x, kLeg[4].y);
    LevelScreen* s = legs();
    game.step(0.85);  // two presses of 0.4 s; the old screen plays on while it fades
    EXPECT_NEAR(s->legButton[4]->scaleX(), s->SCALE_RATIO_X, 1e-4);
    EXPECT_NEAR(s->legButton[4]->scaleY(), s->SCALE_RATIO_Y, 1e-4);
}

TEST_P(LegSelection, AfterALegIsChosenTheHomeButtonStillPresses) {
    game.step(2.0);
    game.tap(kLeg[1].x, kLeg[1].y);
    LevelScreen* s = legs();
    game.tap(kHome.x, kHome.y);
    EXPECT_EQ(game.audio().countEffects("click.mp3"), 2);
    EXPECT_TRUE(s->isScheduled(&LevelScreen::replaceHomeScreen));
    game.step(0.1);
    EXPECT_NEAR(s->homeButton->scaleX(), s->uniform(0.8), 0.02);
    EXPECT_FLOAT_EQ(s->homeButton->scaleY(), s->homeButton->scaleX());  // round as it rests
}

TEST_P(LegSelection, HomeButtonLeadsHomeThroughAFade) {
    game.step(1.0);
    game.tap(kHome.x, kHome.y);
    game.tap(kHome.x, kHome.y);
    EXPECT_EQ(game.audio().countEffects("click.mp3"), 2);
    game.step(0.3);
    EXPECT_EQ(game.countTraced("replace HelloWorld fade 1.0"), 1);
    game.step(1.0);
    EXPECT_EQ(game.runningSceneName(), "HelloWorld");
}

// Home and a leg touched within 0.3 s leave two navigations pending: the one
// pressed first starts its transition, which drops the other.
TEST_P(LegSelection, HomeThenLegWithin0Point3SecondsGoesHome) {
    game.step(2.0);
    game.tap(kHome.x, kHome.y);
    game.step(0.1);
    game.tap(kLeg[3].x, kLeg[3].y);
    game.step(2.0);
    EXPECT_EQ(game.countTraced("replace HelloWorld fade 1.0"), 1);
    EXPECT_EQ(game.countTraced("replace Level_1 fade 1.0"), 0);
    EXPECT_EQ(game.runningSceneName(), "HelloWorld");
}

TEST_P(LegSelection, LegThenHomeWithin0Point3SecondsOpensTheStage) {
    game.step(2.0);
    game.tap(kLeg[3].x, kLeg[3].y);
    game.step(0.1);
    game.tap(kHome.x, kHome.y);
    game.step(2.0);
    EXPECT_EQ(game.countTraced("replace Level_1 fade 1.0"), 1);
    EXPECT_EQ(game.countTraced("replace HelloWorld fade 1.0"), 0);
    EXPECT_EQ(game.runningSceneName(), "Level_1");
    EXPECT_EQ(LegNo, 3);
}

// Pressed in the same frame (a touch where the home button meets a rocking
// leg card presses both), both navigations fall due in one frame: the one
// pressed first wins, and the other builds no screen.
TEST_P(LegSelection, LegThenHomeInOneFrameOpensTheStageAndBuildsNoHomeScreen) {
    game.step(2.0);
    game.tap(kLeg[3].x, kLeg[3].y);
    game.tap(kHome.x, kHome.y);
    const std::size_t bridgeCalls = game.bridge().calls().size();
    const std::size_t logLines = game.logLines().size();
    game.step(0.3);
    EXPECT_EQ(game.countTraced("replace Level_1 fade 1.0"), 1);
    EXPECT_EQ(game.countTraced("replace HelloWorld fade 1.0"), 0);
    // A home screen made would have asked for the banner, set LevelNo and logged LegNo.
    EXPECT_EQ(game.bridge().calls().size(), bridgeCalls);
    EXPECT_EQ(game.countTraced("store LevelNo 1"), 0);
    EXPECT_EQ(game.countTraced("store-flush"), 0);
    EXPECT_EQ(game.logLines().size(), logLines);
    game.step(1.0);
    EXPECT_EQ(game.runningSceneName(), "Level_1");
}

TEST_P(LegSelection, HomeThenLegInOneFrameGoesHome) {
    game.step(2.0);
    game.tap(kHome.x, kHome.y);
    game.tap(kLeg[3].x, kLeg[3].y);
    game.step(0.3);
    EXPECT_EQ(game.countTraced("replace HelloWorld fade 1.0"), 1);
    EXPECT_EQ(game.countTraced("replace Level_1 fade 1.0"), 0);
    game.step(1.0);
    EXPECT_EQ(game.runningSceneName(), "HelloWorld");
}

TEST_P(LegSelection, ButtonsRockFromThreeSeconds) {
    game.step(3.5);
    const float expected[5] = {0, -5, 5, 5, -5};
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(legs()->legButton[k]->rotation(), expected[k], 1e-3) << k;
    game.step(1.0);
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(legs()->legButton[k]->rotation(), 0, 1e-3) << k;
}

}  // namespace
