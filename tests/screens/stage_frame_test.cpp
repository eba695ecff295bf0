// The treatment stage frame, on stage 1: the leg's entrance, the tray
// parade, toolNo, the pick, the drag with its probe, tool home, the
// buttons, hand-over and completion.
#include "screens/stages/stage_frame.h"

#include <gtest/gtest.h>

#include "screen_harness.h"
#include "screens/stages/level_1.h"

using namespace engine;

namespace {

constexpr Vec2 kLevelButton{705, 855};
constexpr Vec2 kWorkPosition{389, 85};
constexpr Vec2 kTrayStart{-250, 85};
constexpr int kTrays = stage::level1::kToolCount;

class StageFrame : public ScreenTest {
protected:
    void SetUp() override {
        LegNo = 2;
        game.run(Level_1::createScene());
        stage = game.screen<Level_1>();
    }
    // Until the parade is over and tool 1, enabled, rests in the work position.
    void untilToolOneRests() { game.step(stage::firstToolEnabled(kTrays) + 0.3); }
    // Where tool k is now, in design units (touches go there).
    Vec2 toolAt(int k) { return game.designCentre(stage->toolSprite[k]); }
    Vec2 design(const Node* node) const { return game.designPosition(node); }
    void expectAt(const Node* node, Vec2 expected, float tolerance = 0.05f) {
        const Vec2 at = design(node);
        EXPECT_NEAR(at.x, expected.x, tolerance) << node->name();
        EXPECT_NEAR(at.y, expected.y, tolerance) << node->name();
    }
    Level_1* stage = nullptr;
};
PEDIMORA_AT_EVERY_SIZE(StageFrame);

// 800 design units, as every move: at every size the leg is where
// 768x1024 has it all the way up.
TEST_P(StageFrame, TheChosenLegComesUpFrom800UnitsBelowAfterOneSecond) {
    EXPECT_EQ(stage->legSprite->picture(), "playAreaLeg_2.png");
    expectAt(stage->legSprite, {384, 512 - 800});
    EXPECT_EQ(stage->dustLegSprite->position(), stage->legSprite->position());
    game.step(1.0);
    expectAt(stage->legSprite, {384, 512 - 800});
    game.step(0.5);
    expectAt(stage->legSprite, {384, 512 - 400});  // halfway, linear
    game.step(0.5);
    expectAt(stage->legSprite, {384, 512});
    expectAt(stage->dustLegSprite, {384, 512});
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(stage->legDust[n]->parent(), stage->legSprite) << n;
}

// Five trays enable the first tool at 7.2 s, as tray 1 swings in (it
// settles at 7.3 s); with more trays the parade lasts longer and the tool
// comes later: never while a tray still sweeps across.
TEST_P(StageFrame, TraysParadeAndTheFirstToolIsEnabledAsTray1SwingsIn) {
    const double enabled = stage::firstToolEnabled(kTrays);
    for (int k = 1; k <= kTrays; ++k) expectAt(stage->tray[k], kTrayStart);
    game.step(stage::kParadeStarts + stage::trayOff(kTrays, kTrays) + stage::kTraySweep);
    expectAt(stage->tray[kTrays], {1050, 85});
    EXPECT_EQ(stage->toolNo, 0);
    game.step(enabled - 0.05 - game.director().time());
    EXPECT_EQ(stage->toolNo, 0);
    game.step(0.05);
    EXPECT_EQ(stage->toolNo, 1);
    EXPECT_EQ(game.logLines().back(), "Tool No :1");
    for (int k = 2; k <= kTrays; ++k) expectAt(stage->tray[k], {1050, 85});
    const float tray1 = design(stage->tray[1]).x;
    EXPECT_LT(tray1, 1050) << "tray 1 has turned back";
    game.step(stage::kEnabledBeforeSettled);
    expectAt(stage->tray[1], kWorkPosition);
}

// A parked tray shows nothing of itself: left of the screen before the
// parade and once its tool is done, right of it while it waits.
TEST_P(StageFrame, ParkedTraysLieWhollyOutsideTheVisibleArea) {
    const float width = GetParam().width;
    for (int k = 1; k <= kTrays; ++k) EXPECT_LE(stage->tray[k]->boundingBox().maxX(), 0) << k;
    // Trays 2 on wait right of the screen.
    game.step(stage::kParadeStarts + stage::trayOff(2, kTrays) + stage::kTraySweep + 0.1);
    for (int k = 2; k <= kTrays; ++k) EXPECT_GE(stage->tray[k]->boundingBox().minX(), width) << k;
    game.step(1.5);
    stage::handOver(stage, 1, 0);
    game.step(1.0);  // tray 1 is gone again
    EXPECT_LE(stage->tray[1]->boundingBox().maxX(), 0);
}

TEST_P(StageFrame, OnlyTheEnabledToolCanBePicked) {
    game.step(4.0);  // trays moving, toolNo 0
    const Vec2 moving = toolAt(5);
    game.touchDown(moving.x, moving.y);
    game.touchUp(moving.x, moving.y);
    game.step(4.0);
    ASSERT_EQ(stage->toolNo, 1);
    for (int notEnabled : {-1, 2, -100}) {
        stage->toolNo = notEnabled;
        const Vec2 tool = toolAt(1);
        game.touchDown(tool.x, tool.y);
        game.touchUp(tool.x, tool.y);
    }
    for (int k = 1; k <= kTrays; ++k) EXPECT_FALSE(stage->toolDrag[k]) << k;
    EXPECT_EQ(game.audio().countEffects("click.mp3"), 0);
    EXPECT_FALSE(stage->hintSprite->isVisible());
}

TEST_P(StageFrame, PickingShowsTheHintAndTurnsTheToolToItsWorkingAngle) {
    untilToolOneRests();
    const Vec2 tool = toolAt(1);
    game.touchDown(tool.x, tool.y);
    EXPECT_TRUE(stage->toolDrag[1]);
    EXPECT_EQ(game.audio().countEffects("click.mp3"), 1);
    EXPECT_EQ(stage->toolSprite[1]->rotation(), -100);
    EXPECT_TRUE(stage->hintSprite->isVisible());
    EXPECT_EQ(stage->hintSprite->picture(), "level6_hint_1.png");
}

TEST_P(StageFrame, AToolIsPickedWhereverItsTrayIs) {
    untilToolOneRests();
    stage->tray[1]->stopAllActions();
    stage->tray[1]->setPosition(stage->design(200, 400));
    stage->tray[1]->setRotation(30);
    const Vec2 tool = toolAt(1);
    game.touchDown(tool.x, tool.y);
    EXPECT_TRUE(stage->toolDrag[1]);
}

TEST_P(StageFrame, TheHeldToolFollowsTheFingerWithTheProbeAtItsOffset) {
    untilToolOneRests();
    const Vec2 tool = toolAt(1);
    game.touchDown(tool.x, tool.y);
    game.touchMove(500, 600);
    const Vec2 finger = designToPoints({500, 600}, game.director().visibleSize());
    const Vec2 probe = design(stage->tipProbe);
    EXPECT_NEAR(probe.x, 500 - 30, 1e-3);  // design units, scaled by the ratios like the tool
    EXPECT_NEAR(probe.y, 600 + 130, 1e-3);
    const Vec2 toolCentre = stage->tray[1]->convertToWorldSpace(stage->toolSprite[1]->position());
    EXPECT_NEAR(toolCentre.x, finger.x, 0.01);
    EXPECT_NEAR(toolCentre.y, finger.y, 0.01);
    EXPECT_EQ(game.logLines().back().rfind("Point(SCALE_RATIO_X*", 0), 0u);
}

TEST_P(StageFrame, LiftingTheFingerSendsTheToolHomeAndHidesTheHint) {
    untilToolOneRests();
    const Vec2 tool = toolAt(1);
    game.touchDown(tool.x, tool.y);
    game.touchMove(500, 600);
    game.touchUp(500, 600);
    EXPECT_FALSE(stage->toolDrag[1]);
    EXPECT_FALSE(stage->hintSprite->isVisible());
    game.step(0.5);
    EXPECT_NEAR(stage->toolSprite[1]->position().x, 264, 1e-3);
    EXPECT_NEAR(stage->toolSprite[1]->position().y, 103, 1e-3);
    EXPECT_NEAR(stage->toolSprite[1]->rotation(), 0, 1e-3);
    const Vec2 probe = stage->tipProbe->position();  // stays where the last move put it
    game.touchDown(100, 950);
    game.touchUp(100, 950);
    EXPECT_EQ(stage->tipProbe->position(), probe);
}

// Dropped by one finger and picked up by another in the same frame, a tool
// turned to a working angle still goes home at its resting angle.
TEST_P(StageFrame, AToolPassedFromFingerToFingerInOneFrameRestsUpright) {
    untilToolOneRests();
    for (int k : {1, 3, 4}) {  // the tools with a working angle
        SCOPED_TRACE(k);
        stage->toolNo = k;
        game.touchDownOn(stage->toolSprite[k], 0);
        game.touchMove(300, 950);
        game.touchUp(300, 950, 0);
        game.touchDownOn(stage->toolSprite[k], 1);
        ASSERT_TRUE(stage->toolDrag[k]);
        game.step(0.1);
        game.touchMove(300, 950, 1);
        game.touchUp(300, 950, 1);
        game.step(0.6);
        EXPECT_NEAR(stage->toolSprite[k]->rotation(), 0, 1e-3);
        EXPECT_NEAR(stage->toolSprite[k]->position().x, 261, 3.1);  // home, 258 to 264 by tool
    }
}

TEST_P(StageFrame, ATouchOutsideEverythingIsClaimedAndChangesNothing) {
    untilToolOneRests();
    game.touchDown(300, 950);
    game.touchMove(310, 960);
    game.touchUp(310, 960);
    EXPECT_EQ(game.logLines().back(),
              "Point(SCALE_RATIO_X*" + std::string(GetParam().width == 768 ? "310" : "291") +
                  ",SCALE_RATIO_Y*" + std::string(GetParam().width == 768 ? "960" : "1200") + ")");
    for (int k = 1; k <= kTrays; ++k) EXPECT_FALSE(stage->toolDrag[k]);
    EXPECT_EQ(game.audio().effects().size(), 0u);
}

TEST_P(StageFrame, FingersAreNotToldApart) {
    untilToolOneRests();
    const Vec2 tool = toolAt(1);
    game.touchDown(tool.x, tool.y, 0);
    game.touchDown(tool.x, tool.y, 1);  // a second finger on the held tool
    EXPECT_EQ(game.audio().countEffects("click.mp3"), 1);
    game.touchMove(450, 450, 1);  // any finger's moves drive it
    const Vec2 finger = designToPoints({450, 450}, game.director().visibleSize());
    EXPECT_NEAR(stage->tray[1]->convertToWorldSpace(stage->toolSprite[1]->position()).x, finger.x, 0.01);
    game.touchUp(450, 450, 1);  // the first finger to lift drops it
    EXPECT_FALSE(stage->toolDrag[1]);
}

TEST_P(StageFrame, TheTailorButtonOnlyBouncesAndNeverMoves) {
    const Vec2 place = stage->tailorButton->position();
    game.step(10.0);
    EXPECT_EQ(stage->tailorButton->position(), place);
    EXPECT_NEAR(design(stage->tailorButton).x, -100, 1e-3);
    EXPECT_NEAR(design(stage->tailorButton).y, 870, 1e-3);
}

TEST_P(StageFrame, TheLevelButtonLeadsBackFromAnyState) {
    untilToolOneRests();
    const Vec2 tool = toolAt(1);
    game.touchDown(tool.x, tool.y);  // holding a tool
    game.touchUp(tool.x, tool.y);
    game.tap(kLevelButton.x, kLevelButton.y);
    EXPECT_EQ(game.audio().countEffects("click.mp3"), 2);
    game.step(0.3);
    EXPECT_EQ(game.countTraced("replace LevelScreen fade 1.0"), 1);
    game.step(1.0);
    EXPECT_EQ(game.runningSceneName(), "LevelScreen");
}

TEST_P(StageFrame, HandOverSwapsTheTraysAndEnablesTheNextTool) {
    untilToolOneRests();
    stage::handOver(stage, 1, 2.0);
    EXPECT_EQ(stage->toolNo, -1);
    game.step(3.0);
    expectAt(stage->tray[1], kTrayStart);
    game.step(1.0);
    expectAt(stage->tray[2], kWorkPosition);
    EXPECT_EQ(stage->toolNo, 2);
    EXPECT_EQ(game.logLines().back(), "Tool No :2");
}

TEST_P(StageFrame, CompletionBringsTheNextButtonAndCelebrates) {
    untilToolOneRests();
    stage::completeStage(stage, 5, 0.5, 1.8, 1.7);
    game.step(1.7);
    ASSERT_NE(stage->levelCompleteParticle, nullptr);
    EXPECT_EQ(stage->levelCompleteParticle->localZOrder(), 500);
    expectAt(stage->levelCompleteParticle, {384, 512});
    EXPECT_EQ(game.audio().countEffects("magic-chime.mp3"), 1);
    game.step(1.1);
    // At 9:16 a little left, to keep on the screen (Screen::buttonPlace).
    expectAt(stage->nextButton, {705, 55}, GetParam().width * 4 == GetParam().height * 3 ? 0.05f : 2.0f);
    const Rect box = game.designBox(stage->nextButton);
    EXPECT_LE(box.origin.x + box.size.width, 768.01);
    game.tap(705, 55);
    EXPECT_EQ(game.bridge().count("showFullScreenAd"), 1);
    game.step(0.3);
    EXPECT_EQ(game.countTraced("replace Level_2 move-in-bottom 1.0"), 1);
}

// A rubbing tool's moves, one a frame, as its row sets them: the step lowers
// the spot, never below 0, and the first move at the floor or under
// finishes it. The
// rows of stage 1 first, then steps that do not divide 255, whose last
// lowering would take the opacity below 0.
TEST_P(StageFrame, ARubbingToolFinishesItsSpotInTheMovesItsStepAndFloorGive) {
    const struct {
        int step, floor, moves, left;
    } cases[] = {{5, 0, 52, 0}, {3, 100, 53, 99}, {1, 0, 256, 0},
                 {7, 0, 38, 0}, {4, 0, 65, 0},    {6, 100, 27, 99}};
    for (const auto& c : cases) {
        Sprite* spot = stage->legDust[4];
        spot->setOpacity(255);
        stage::Tool tool;
        tool.opacityStep = c.step;
        tool.opacityFloor = c.floor;
        int moves = 1;
        while (!stage::rubFinishes(spot, tool, 1) && moves <= 255) ++moves;
        EXPECT_EQ(moves, c.moves) << "step " << c.step << ", floor " << c.floor;
        EXPECT_EQ(spot->opacity(), c.left) << "step " << c.step << ", floor " << c.floor;
    }
}

TEST_P(StageFrame, Spot14KeepsTurning16DegreesEveryThreeSeconds) {
    game.step(6.0);
    EXPECT_NEAR(stage->legDust[14]->rotation(), -32, 1e-3);
    EXPECT_NEAR(stage->legDust[13]->rotation(), 0, 1e-3);
}

}  // namespace
