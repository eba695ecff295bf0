// Stage 3: the x-ray tap, the shower with its drops and the dust layer,
// the wiping tool, and completion when no drop is left.
#include <gtest/gtest.h>

#include "screen_harness.h"
#include "screens/stages/level_3.h"
#include "screens/stages/tool_table.h"

using namespace engine;

namespace {

class Stage3 : public ScreenTest {
protected:
    void SetUp() override {
        LegNo = 4;
        game.run(Level_3::createScene());
        stage = game.screen<Level_3>();
    }
    Vec2 designOf(Vec2 points) { return pointsToDesign(points, game.director().visibleSize()); }
    // Touches tray tool k where it is now.
    void touchTool(int k) { game.touchDownOn(stage->toolSprite[k]); }
    void tapXRay() {
        touchTool(1);
        game.touchUp(100, 950);
    }
    // The shower's handle, where it hangs now.
    Vec2 shower() { return designOf(stage->showerSprite->position()); }
    // The finger place that puts the shower's water on drop d.
    Vec2 showerOver(int d) {
        return designOf(stage->waterDrops[d]->position()) - stage::level3::kShowerWater;
    }
    int clicks() { return game.audio().countEffects("click.mp3"); }

    Level_3* stage = nullptr;
};
PEDIMORA_AT_EVERY_SIZE(Stage3);

TEST_P(Stage3, TheXRayWorksOnceAndOnlyFromFiveSeconds) {
    game.step(4.9);  // tray 1 is at the work position, but toolNo is 0
    tapXRay();
    EXPECT_FALSE(stage->toolDrag[1]);
    EXPECT_EQ(clicks(), 0);
    game.step(0.2);
    ASSERT_EQ(stage->toolNo, 1);
    tapXRay();
    EXPECT_TRUE(stage->toolDrag[1]);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(stage->lightSprite->opacity(), 255);
    EXPECT_EQ(game.audio().countEffects("xray_sound_effect.m4a"), 1);
    EXPECT_EQ(game.countTraced("effects-volume 1"), 1);
    tapXRay();
    EXPECT_EQ(clicks(), 1);
    game.step(2.0);
    EXPECT_FALSE(stage->lightSprite->isVisible());  // blinked four times, then hidden
}

TEST_P(Stage3, TheShowerCanBePickedFromThreeAndAHalfSecondsAfterTheXRay) {
    game.step(5.5);
    tapXRay();
    game.step(3.4);
    game.touchDown(shower().x, shower().y);
    EXPECT_FALSE(stage->toolDrag[2]);
    game.touchUp(shower().x, shower().y);
    game.step(0.2);
    EXPECT_EQ(stage->showerState, 1);
    game.touchDown(shower().x, shower().y);
    EXPECT_TRUE(stage->toolDrag[2]);
    EXPECT_EQ(stage->showerSprite->opacity(), 255);
    EXPECT_EQ(stage->showerSprite->numberOfRunningActions(), 0u);  // its pulse ended
    game.touchUp(shower().x, shower().y);
    game.step(0.6);
    const std::size_t trayActions = stage->tray[2]->numberOfRunningActions();
    game.touchDown(shower().x, shower().y);  // a second pick-up
    EXPECT_EQ(stage->tray[2]->numberOfRunningActions(), trayActions);
    EXPECT_EQ(stage->showerSprite->numberOfRunningActions(), 0u);
}

TEST_P(Stage3, TheShowerWashesTheDustOnceAndShowsDropsAgainAfterWiping) {
    game.step(5.5);
    tapXRay();
    game.step(3.6);
    game.touchDown(shower().x, shower().y);
    const Vec2 over3 = showerOver(3);
    game.touchMove(over3.x, over3.y);
    EXPECT_EQ(stage->dustLegSprite->opacity(), 254);
    EXPECT_EQ(stage->waterDrops[3]->opacity(), 255);
    EXPECT_EQ(game.audio().loopingEffects(), 1);
    game.step(1.0);
    const std::uint8_t fading = stage->dustLegSprite->opacity();
    game.touchMove(over3.x, over3.y);
    game.step(2.1);
    EXPECT_LT(fading, 254);
    EXPECT_EQ(stage->dustLegSprite->opacity(), 0);  // one 3 s fade, not restarted
    game.touchUp(over3.x, over3.y);
    EXPECT_EQ(game.audio().loopingEffects(), 0);
    EXPECT_FALSE(stage->showerParticle->isVisible());

    stage->waterDrops[3]->setOpacity(0);  // as if wiped
    game.step(0.6);
    game.touchDown(shower().x, shower().y);
    const Vec2 again = showerOver(3);
    game.touchMove(again.x, again.y);
    EXPECT_EQ(stage->waterDrops[3]->opacity(), 255);
}

TEST_P(Stage3, TheWipingToolReactsFromSixAndAHalfSecondsAfterTheXRay) {
    game.step(5.5);
    tapXRay();
    game.step(3.6);
    game.touchDown(shower().x, shower().y);  // the first pick-up brings tray 2 in 2.5 s later
    game.touchUp(shower().x, shower().y);
    game.step(2.8);  // 6.4 s after the x-ray: tray 2 is on its way, toolNo still 1
    touchTool(2);
    EXPECT_FALSE(stage->toolDrag[3]);
    game.touchUp(100, 950);
    game.step(0.2);
    ASSERT_EQ(stage->toolNo, 2);
    touchTool(2);
    EXPECT_TRUE(stage->toolDrag[3]);
    EXPECT_EQ(stage->toolSprite[2]->rotation(), -80);
}

TEST_P(Stage3, WipingEveryShownDropCompletesTheStageOnce) {
    game.step(5.5);
    tapXRay();
    game.step(3.6);
    game.touchDown(shower().x, shower().y);
    const Vec2 over = showerOver(5);
    game.touchMove(over.x, over.y);
    ASSERT_EQ(stage->waterDrops[5]->opacity(), 255);
    game.touchUp(over.x, over.y);
    game.step(3.5);
    ASSERT_EQ(stage->toolNo, 2);
    touchTool(2);
    game.touchMove(100, 950);  // a move away from the drop: one drop is still shown
    EXPECT_EQ(stage->showerState, 1);
    const Vec2 drop = designOf(stage->waterDrops[5]->position());
    game.touchMove(drop.x, drop.y);
    EXPECT_EQ(stage->showerState, 100);
    EXPECT_FALSE(stage->toolDrag[3]);
    game.touchUp(drop.x, drop.y);
    game.step(0.3);
    touchTool(2);  // its tray is still on screen, but the stage is complete
    EXPECT_FALSE(stage->toolDrag[3]);
    game.touchMove(drop.x, drop.y);
    game.touchUp(drop.x, drop.y);
    game.step(1.6);
    EXPECT_EQ(game.audio().countEffects("magic-chime.mp3"), 1);
    game.step(1.0);
    game.tap(705, 55);
    EXPECT_EQ(game.bridge().count("showFullScreenAd"), 1);
    game.step(0.3);
    EXPECT_EQ(game.countTraced("replace ShowScreen move-in-right 2.0"), 1);
}

TEST_P(Stage3, IfTheShowerShowedNoDropTheFirstWipeCompletes) {
    game.step(5.5);
    tapXRay();
    game.step(6.6);
    ASSERT_EQ(stage->toolNo, 2);
    stage->tray[2]->stopAllActions();
    stage->tray[2]->setPosition(stage->design(389, 85));
    touchTool(2);
    game.touchMove(100, 950);
    EXPECT_EQ(stage->showerState, 100);
}

TEST_P(Stage3, WithSoundsOffTheShowerPlaysAndStopsNothing) {
    MUSIC = 0;
    game.step(5.5);
    tapXRay();
    game.step(3.6);
    game.touchDown(shower().x, shower().y);
    game.touchMove(300, 500);
    game.touchUp(300, 500);
    EXPECT_TRUE(game.audio().effects().empty());
    EXPECT_EQ(game.countTraced("effects-volume 1"), 0);
    EXPECT_EQ(game.countTraced("effect-stop 1"), 0);
}

TEST_P(Stage3, LeavingWithTheShowerInHandStopsItsLoop) {
    game.step(5.5);
    tapXRay();
    game.step(3.6);
    game.touchDown(shower().x, shower().y);
    game.touchMove(300, 500);
    ASSERT_EQ(game.audio().loopingEffects(), 1);
    game.touchDown(705, 855, 1);
    game.step(0.3);
    EXPECT_EQ(game.audio().loopingEffects(), 0);
    EXPECT_EQ(game.countTraced("replace LevelScreen fade 1.0"), 1);
}

}  // namespace
