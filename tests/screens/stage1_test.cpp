// Stage 1's five tools: the injection, the ice pack, the cotton, the
// plucker and the shower, each on its spots, with their sounds, and the
// completed stage.
#include <gtest/gtest.h>

#include "screen_harness.h"
#include "screens/stages/level_1.h"
#include "screens/stages/tool_table.h"

using namespace engine;

namespace {

// Stage 1 of leg 1 once the parade is over and the injection, enabled,
// rests in the work position.
Level_1* stageWithTheFirstToolEnabled(ScreenHarness& game) {
    LegNo = 1;
    game.run(Level_1::createScene());
    game.step(stage::firstToolEnabled(stage::level1::kToolCount) + 0.3);
    return game.screen<Level_1>();
}

// The finger's place (design units) that puts tool k's probe on spot n's target.
Vec2 fingerOnSpot(ScreenHarness& game, const Level_1& stage, int k, int n) {
    return game.designPosition(stage.spotTarget[n]) - stage::level1::kTools[k].probeOffset;
}

class Stage1 : public ScreenTest {
protected:
    void SetUp() override { stage = stageWithTheFirstToolEnabled(game); }

    // Touches tool k where it is now.
    void pick(int k) { game.touchDownOn(stage->toolSprite[k]); }
    Vec2 onSpot(int k, int n) { return fingerOnSpot(game, *stage, k, n); }
    // Moves the held tool k over spot n `moves` times, a little back and
    // forth, one move a frame as a 60 Hz screen reports them.
    void rub(int k, int n, int moves) {
        const Vec2 at = onSpot(k, n);
        for (int i = 0; i < moves; ++i) {
            game.stepFrames(1);
            game.touchMove(at.x + static_cast<float>(i % 2), at.y);
        }
    }
    void lift() { game.touchUp(100, 950); }
    // Waits for the next tool to be enabled after tool k was finished.
    void waitForTool(int next, double seconds) {
        game.step(seconds);
        ASSERT_EQ(stage->toolNo, next);
    }

    Level_1* stage = nullptr;
};
PEDIMORA_AT_EVERY_SIZE(Stage1);

TEST_P(Stage1, PlaysThroughAllFiveToolsToTheNextStage) {
    // The injection: one touch on spot 1.
    pick(1);
    rub(1, 1, 1);
    EXPECT_EQ(stage->toolNo, -1);
    EXPECT_FALSE(stage->toolDrag[1]);
    EXPECT_EQ(game.audio().countEffects("bandaid add.mp3"), 1);
    EXPECT_TRUE(stage->useInjection1->isVisible());
    lift();
    waitForTool(2, 4.0);
    EXPECT_EQ(stage->legDust[1]->opacity(), 0);

    // The ice pack: picked once per spot.
    pick(2);
    rub(2, 2, 1);
    EXPECT_EQ(stage->iceCount, 1);
    EXPECT_FALSE(stage->toolDrag[2]);
    lift();
    game.step(2.1);  // the pack is back on its tray
    pick(2);
    rub(2, 3, 1);
    EXPECT_EQ(stage->iceCount, 0);
    EXPECT_EQ(stage->toolNo, -2);
    lift();
    waitForTool(3, 4.0);

    // The cotton: 51 rubs take spot 4 from 255 to 0, the 52nd finishes it.
    pick(3);
    rub(3, 4, 51);
    EXPECT_EQ(stage->legDust[4]->opacity(), 0);
    EXPECT_EQ(stage->toolNo, 3);
    rub(3, 4, 1);
    EXPECT_EQ(stage->toolNo, -3);
    EXPECT_EQ(game.audio().loopingEffects(), 0);
    lift();
    waitForTool(4, 2.6);

    // The plucker: 52 pulls take spot 5 to 99, the 53rd pulls it out.
    pick(4);
    rub(4, 5, 52);
    EXPECT_EQ(stage->legDust[5]->opacity(), 99);
    EXPECT_EQ(stage->toolNo, 4);
    rub(4, 5, 1);
    EXPECT_EQ(stage->toolNo, -4);
    EXPECT_EQ(stage->legDust[5]->opacity(), 99);
    lift();
    game.step(1.5);
    EXPECT_NEAR(stage->legDust[5]->position().y, -50, 1e-3);  // out through the bottom of the leg
    waitForTool(5, 1.3);

    // The shower: 255 washes a spot to 0, the 256th finishes it; once per spot.
    pick(5);
    rub(5, 6, 256);
    EXPECT_EQ(stage->showerCount, 1);
    EXPECT_FALSE(stage->toolDrag[5]);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 1.0f);
    lift();
    game.step(0.6);
    pick(5);
    rub(5, 7, 255);
    EXPECT_EQ(stage->toolNo, 5);
    rub(5, 7, 1);
    EXPECT_EQ(stage->toolNo, -100);
    EXPECT_EQ(stage->showerCount, 0);
    lift();

    const std::vector<std::string>& log = game.logLines();
    for (int k = 1; k <= stage::level1::kToolCount; ++k)
        EXPECT_EQ(std::count(log.begin(), log.end(), "Tool No :" + std::to_string(k)), 1) << k;

    // Complete: nothing can be picked; the next button comes in and leads on.
    game.step(1.7);
    EXPECT_NE(stage->levelCompleteParticle, nullptr);
    game.step(1.2);
    pick(5);
    EXPECT_FALSE(stage->toolDrag[5]);
    game.tap(705, 55);
    EXPECT_EQ(game.bridge().count("showFullScreenAd"), 1);
    game.step(0.3);
    EXPECT_EQ(game.countTraced("replace Level_2 move-in-bottom 1.0"), 1);
}

TEST_P(Stage1, EveryTreatedSpotSparklesWithABurstOfItsOwn) {
    const ParticleSystem* burst = stage->toolCompleteParticle;
    pick(1);
    rub(1, 1, 1);
    lift();
    game.step(1.55);  // it lands 1.5 s after the injection
    expectBurstAt(game, burst, {661, 247});
    waitForTool(2, 2.5);

    pick(2);
    rub(2, 2, 1);
    lift();
    game.step(1.65);  // 1.6 s after each ice spot
    expectBurstAt(game, burst, {375, 708});
    game.step(0.5);  // the pack is back on its tray
    pick(2);
    rub(2, 3, 1);
    lift();
    game.step(1.65);
    expectBurstAt(game, burst, {632, 510});
    waitForTool(3, 2.4);

    pick(3);
    rub(3, 4, 52);
    game.stepFrames(2);  // at once when the cotton is done
    expectBurstAt(game, burst, {167, 520});
}

TEST_P(Stage1, BothIceSpotsInOneMoveHandOverAtOnce) {
    stage->toolNo = 2;
    pick(2);
    // Both targets under a probe that is as wide as the two of them apart.
    stage->tipProbe->setScale(40);
    rub(2, 2, 1);
    EXPECT_EQ(stage->toolNo, -2);
    EXPECT_EQ(game.audio().countEffects("bandaid add.mp3"), 2);
}

TEST_P(Stage1, LiftingMidRubStopsTheCottonAndKeepsTheSpotsProgress) {
    stage->toolNo = 3;
    pick(3);
    game.touchMove(100, 950);  // off the spot: no sound yet
    EXPECT_EQ(game.audio().countEffects("nepkin_move.mp3"), 0);
    rub(3, 4, 10);
    EXPECT_EQ(game.audio().loopingEffects(), 1);
    game.touchMove(100, 950);  // the sound goes on off the spot
    EXPECT_EQ(game.audio().loopingEffects(), 1);
    lift();
    EXPECT_EQ(game.audio().loopingEffects(), 0);
    EXPECT_EQ(stage->legDust[4]->opacity(), 205);
    game.step(0.6);
    pick(3);
    rub(3, 4, 1);
    EXPECT_EQ(stage->legDust[4]->opacity(), 200);
    EXPECT_EQ(game.audio().countEffects("nepkin_move.mp3"), 2);
}

TEST_P(Stage1, DroppingTheShowerMidWashRestoresTheEffectsVolume) {
    stage->toolNo = 5;
    pick(5);
    game.touchMove(400, 950);  // the spray starts with the first move, on a spot or not
    EXPECT_EQ(game.audio().loopingEffects(), 1);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 0.2f);
    rub(5, 6, 3);
    lift();
    EXPECT_EQ(game.audio().loopingEffects(), 0);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 1.0f);
    EXPECT_EQ(stage->legDust[6]->opacity(), 252);
    EXPECT_TRUE(stage->toolSprite[5]->isVisible());
}

TEST_P(Stage1, WithSoundsOffNoToolSoundStartsAndTheVolumeIsNeverTouched) {
    MUSIC = 0;
    stage->toolNo = 3;
    pick(3);
    rub(3, 4, 5);
    lift();
    stage->toolNo = 5;
    pick(5);
    rub(5, 6, 5);
    lift();
    EXPECT_TRUE(game.audio().effects().empty());
    EXPECT_EQ(game.countTraced("effects-volume 0.2"), 0);
    EXPECT_EQ(game.countTraced("effects-volume 1"), 0);
}

TEST_P(Stage1, LeavingMidRubStopsTheLoopingSound) {
    stage->toolNo = 5;
    pick(5);
    rub(5, 6, 3);
    ASSERT_EQ(game.audio().loopingEffects(), 1);
    game.touchDown(705, 855, 1);  // a second finger on the level button
    game.step(0.3);
    EXPECT_EQ(game.audio().loopingEffects(), 0);
    EXPECT_FLOAT_EQ(game.audio().effectsVolume(), 1.0f);
    EXPECT_EQ(game.countTraced("replace LevelScreen fade 1.0"), 1);
}

TEST_P(Stage1, AFingerThatRestsOnTheSpotRubsOnlyWhileItMoves) {
    stage->toolNo = 3;
    pick(3);
    rub(3, 4, 2);
    EXPECT_EQ(stage->legDust[4]->opacity(), 245);
    game.step(2.0);  // resting: no moves come
    rub(3, 4, 1);
    EXPECT_EQ(stage->legDust[4]->opacity(), 245 - 5 * stage::RubClock::kMostFramesAMove);
    EXPECT_EQ(stage->toolNo, 3);
}

// After its first spot the ice pack is hidden for 1.5 s where it iced; a
// touch there finds nothing to pick up, and no click.
TEST_P(Stage1, TheHiddenIcePackCannotBePickedUp) {
    stage->toolNo = 2;
    pick(2);
    rub(2, 2, 1);
    lift();
    ASSERT_FALSE(stage->toolSprite[2]->isVisible());
    const int clicks = game.audio().countEffects("click.mp3");
    pick(2);
    EXPECT_FALSE(stage->toolDrag[2]);
    EXPECT_FALSE(stage->hintSprite->isVisible());
    EXPECT_EQ(game.audio().countEffects("click.mp3"), clicks);
    rub(2, 3, 1);
    EXPECT_EQ(stage->iceCount, 1);
    lift();
    game.step(2.1);  // shown again, back on its tray
    pick(2);
    EXPECT_TRUE(stage->toolDrag[2]);
}

TEST_P(Stage1, ToolsOutOfTurnDoNothing) {
    stage->toolNo = 2;  // the injection is finished
    pick(1);
    EXPECT_FALSE(stage->toolDrag[1]);
    stage->toolNo = 1;
    pick(2);  // not yet
    EXPECT_FALSE(stage->toolDrag[2]);
    EXPECT_TRUE(game.audio().effects().empty());
}

}  // namespace

namespace {

// A rub goes by time, not by moves: a 30 Hz screen's moves rub for two
// frames each, a 120 Hz screen's two moves in a frame for one between them,
// so every rubbing tool takes as long as at 60 Hz, within a frame or two.
class Stage1AtRefreshRate : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { stage = stageWithTheFirstToolEnabled(game); }

    // Rubs spot n with the held tool k as the screen reports the finger,
    // until the spot is finished; returns the seconds from the first move.
    double rubUntilDone(int k, int n) {
        const int hertz = GetParam();
        const int movesAFrame = hertz > 60 ? hertz / 60 : 1;
        const int framesAMove = hertz < 60 ? 60 / hertz : 1;
        const Vec2 at = fingerOnSpot(game, *stage, k, n);
        const double start = game.director().time();
        for (int move = 0; stage->toolDrag[k] && move < 2000; ++move) {
            if (move > 0 && move % movesAFrame == 0) game.stepFrames(framesAMove);
            game.touchMove(at.x + static_cast<float>(move % 2), at.y);
        }
        return game.director().time() - start;
    }

    ScreenHarness game{{768, 1024}};
    Level_1* stage = nullptr;
};

TEST_P(Stage1AtRefreshRate, EachRubbingToolTakesAsLongAsAt60Hz) {
    const struct {
        int tool, spot, frames;  // at 60 Hz, from the first move to the one that finishes the spot
        double nextToolAfter;
    } rubs[] = {{3, 4, 51, 2.6}, {4, 5, 52, 2.8}, {5, 6, 255, 0}};
    stage->toolNo = 3;
    for (const auto& rub : rubs) {
        SCOPED_TRACE("tool " + std::to_string(rub.tool));
        game.touchDownOn(stage->toolSprite[rub.tool]);
        ASSERT_TRUE(stage->toolDrag[rub.tool]);
        EXPECT_NEAR(rubUntilDone(rub.tool, rub.spot), rub.frames * ScreenHarness::kFrame,
                    2.5 * ScreenHarness::kFrame);
        game.touchUp(100, 950);
        game.step(rub.nextToolAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Hertz, Stage1AtRefreshRate, ::testing::Values(30, 60, 120),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Hz";
                         });

}  // namespace
