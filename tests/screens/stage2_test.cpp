// Stage 2's five tools: the tube, the dropping tool, the spray with its
// rest, the two stitches of the thread, and the covering.
#include <gtest/gtest.h>

#include "screen_harness.h"
#include "screens/stages/level_2.h"
#include "screens/stages/tool_table.h"

using namespace engine;

namespace {

class Stage2 : public ScreenTest {
protected:
    void SetUp() override {
        LegNo = 3;
        game.run(Level_2::createScene());
        stage = game.screen<Level_2>();
        game.step(7.5);
    }
    void pick(int k) { game.touchDownOn(stage->toolSprite[k]); }
    // Moves the held tool k so that its probe lands on target t.
    void moveOnto(int k, int t) {
        const Vec2 at = game.designPosition(stage->spotTarget[t]) - stage::level2::kTools[k].probeOffset;
        game.touchMove(at.x, at.y);
    }
    void lift() { game.touchUp(100, 950); }
    int clicks() { return game.audio().countEffects("click.mp3"); }

    Level_2* stage = nullptr;
};
PEDIMORA_AT_EVERY_SIZE(Stage2);

TEST_P(Stage2, StartsWithTheSpotsStageOneLeftAndAHalfSizeWoundTarget) {
    EXPECT_EQ(stage->legSprite->position(), Vec2(GetParam().width / 2, GetParam().height / 2));
    for (int n = 1; n <= 7; ++n) EXPECT_GT(stage->legDust[n]->position().x, 1000000) << n;
    EXPECT_NEAR(stage->spotTarget[8]->scaleX(), stage->uniform(0.1), 1e-5);
    EXPECT_EQ(stage->toolSprite[2]->rotation(), -60);
    EXPECT_EQ(stage->thirdToolTouchEnabled, 1);
    EXPECT_EQ(stage->toolNo, 1);
}

TEST_P(Stage2, PlaysThroughAllFiveTools) {
    pick(1);  // the tube: spots 8 and 9 in one drag
    moveOnto(1, 1);
    EXPECT_EQ(stage->FirstCount, 1);
    EXPECT_TRUE(stage->toolDrag[1]);
    moveOnto(1, 2);
    EXPECT_EQ(stage->FirstCount, 0);
    EXPECT_EQ(stage->toolNo, -1);
    lift();
    game.step(4.0);
    ASSERT_EQ(stage->toolNo, 2);

    pick(2);  // tool 2: picked once per spot
    moveOnto(2, 3);
    EXPECT_EQ(stage->SecondCount, 1);
    EXPECT_FALSE(stage->toolDrag[2]);
    lift();
    game.step(1.3);
    pick(2);
    moveOnto(2, 4);
    EXPECT_EQ(stage->toolNo, -2);
    lift();
    game.step(4.0);
    ASSERT_EQ(stage->toolNo, 3);

    for (int t = 5; t <= 7; ++t) {  // the spray, with its 2 s rest
        pick(3);
        ASSERT_TRUE(stage->toolDrag[3]) << t;
        moveOnto(3, t);
        EXPECT_EQ(stage->thirdToolTouchEnabled, 0);
        lift();
        game.step(2.0);
    }
    EXPECT_EQ(stage->toolNo, -3);
    EXPECT_EQ(stage->ThirdCount, 0);
    const std::vector<std::string>& log = game.logLines();
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(std::find(log.begin(), log.end(), "ThirdCount " + std::to_string(n)), log.end()) << n;
    game.step(3.2);  // 2.5 s to thirdToolComplete, then 2.6 s
    ASSERT_EQ(stage->toolNo, 4);

    pick(4);  // the thread: two stitches, picked for each
    EXPECT_EQ(stage->toolSprite[4]->picture(), "use_thread.png");
    moveOnto(4, 8);
    EXPECT_EQ(stage->threadStep, 1);
    EXPECT_EQ(stage->ThreadCount, 0);
    lift();
    game.step(0.7);  // secondChangeImage at 0.6 s, the target back at 0.7 s
    EXPECT_EQ(stage->ThreadCount, 1);
    EXPECT_EQ(stage->legDust[15]->picture(), "Leg_dust_15_1.png");
    game.step(1.0);
    pick(4);
    moveOnto(4, 8);
    EXPECT_EQ(stage->ThreadCount, 2);
    EXPECT_EQ(stage->toolNo, -4);
    lift();
    game.step(0.6);
    EXPECT_EQ(stage->legDust[15]->picture(), "Leg_dust_15_2.png");
    game.step(2.8);
    ASSERT_EQ(stage->toolNo, 5);

    pick(5);  // the covering grows down over the wound
    moveOnto(5, 8);
    EXPECT_EQ(stage->toolNo, -100);
    lift();
    game.step(2.0);
    EXPECT_NEAR(stage->useTap->scaleY(), stage->SCALE_RATIO_Y, 1e-4);
    game.step(1.7);
    EXPECT_NE(stage->levelCompleteParticle, nullptr);
    game.step(1.0);
    game.tap(705, 55);
    game.step(0.3);
    EXPECT_EQ(game.countTraced("replace Level_3 fade 1.0"), 1);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(std::count(log.begin(), log.end(), "Tool No :" + std::to_string(k)), 1) << k;
}

TEST_P(Stage2, EachDabbedSpotSparklesWithABurstOfItsOwn) {
    pick(1);
    moveOnto(1, 1);
    game.step(0.5);
    moveOnto(1, 2);
    lift();
    game.step(2.25);  // 2.7 s after spot 8's dab
    expectBurstAt(game, stage->toolCompleteParticle, {363, 658});
    game.step(0.5);  // 2.7 s after spot 9's
    expectBurstAt(game, stage->toolCompleteParticle, {686, 323});
}

// Every tool-complete burst of the stage.
std::vector<const ParticleSystem*> burstsOf(const Level_2* stage) {
    std::vector<const ParticleSystem*> bursts;
    for (const Node* child : stage->children())
        if (auto* burst = dynamic_cast<const ParticleSystem*>(child))
            if (burst->plistFile() == "ToolCompleteParticle.plist") bursts.push_back(burst);
    return bursts;
}

// Spots dabbed 0.4 s apart: the second burst lands while the first still
// sparkles, and takes nothing from it.
TEST_P(Stage2, ASpotsSparklesLiveTheirWholeLifeWhenTheNextSpotsBurstLands) {
    pick(1);
    moveOnto(1, 1);
    game.step(0.4);
    moveOnto(1, 2);
    lift();
    game.step(2.3);  // just after spot 8's burst landed, 2.7 s after its dab
    const ParticleSystem* first = stage->toolCompleteParticle;
    expectBurstAt(game, first, {363, 658});
    game.step(0.45);  // spot 9's has landed too
    const ParticleSystem* second = stage->toolCompleteParticle;
    EXPECT_NE(second, first);
    expectBurstAt(game, second, {686, 323});
    expectBurstAt(game, first, {363, 658});
    game.step(0.3);  // 0.8 s after the first landed, the last of its sparkles still fly
    EXPECT_GT(first->particleCount(), 0u);
    game.step(0.4);
    EXPECT_EQ(first->particleCount(), 0u) << "played out";
    EXPECT_EQ(game.designPosition(first), Vec2(1500, 1200)) << "and gone away";

    // A burst that has played out lands again: the stage keeps only as many as sparkle at once.
    game.step(3.0);
    ASSERT_EQ(stage->toolNo, 2);
    pick(2);
    moveOnto(2, 3);
    game.step(1.65);
    expectBurstAt(game, stage->toolCompleteParticle, {233, 252});
    EXPECT_EQ(burstsOf(stage).size(), 2u);
}

TEST_P(Stage2, TheTubeOverBothSpotsAtOnceFinishesInOneEvent) {
    pick(1);
    stage->tipProbe->setScale(60);
    moveOnto(1, 1);
    EXPECT_EQ(stage->toolNo, -1);
    EXPECT_EQ(game.audio().countEffects("bandaid add.mp3"), 2);
}

TEST_P(Stage2, ToolsPassedFromFingerToFingerInOneFrameRestAtTheirRestingAngle) {
    const struct {
        int tool;
        float resting;
    } tools[] = {{2, -60}, {3, 0}, {5, 0}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        stage->toolNo = t.tool;
        game.touchDownOn(stage->toolSprite[t.tool], 0);
        game.touchMove(300, 950);
        game.touchUp(300, 950, 0);
        game.touchDownOn(stage->toolSprite[t.tool], 1);
        ASSERT_TRUE(stage->toolDrag[t.tool]);
        game.step(0.1);
        game.touchMove(300, 950, 1);
        game.touchUp(300, 950, 1);
        game.step(0.6);
        EXPECT_NEAR(stage->toolSprite[t.tool]->rotation(), t.resting, 1e-3);
    }
}

TEST_P(Stage2, AfterASprayTheToolRestsTwoSecondsWithoutAClick) {
    stage->toolNo = 3;
    pick(3);
    moveOnto(3, 5);
    lift();
    game.step(1.6);  // back home, still resting
    const int before = clicks();
    pick(3);
    EXPECT_FALSE(stage->toolDrag[3]);
    EXPECT_EQ(clicks(), before);
    lift();
    game.step(0.4);
    pick(3);
    EXPECT_TRUE(stage->toolDrag[3]);
}

// The spot shrinks to 0.9 and 0.5 of its own scale, 1, at every size: the
// leg it lies on takes it to the screen's size.
TEST_P(Stage2, ASprayedSpotShrinksWithinTheLeg) {
    stage->toolNo = 3;
    pick(3);
    moveOnto(3, 6);  // spot 13
    const Sprite* spot = stage->legDust[13];
    for (const auto& [after, scale] : {std::pair{1.3, 0.9f}, std::pair{0.5, 0.5f}}) {
        game.step(after);
        EXPECT_NEAR(spot->scaleX(), scale, 1e-4);
        EXPECT_NEAR(spot->scaleY(), scale, 1e-4);
    }
}

TEST_P(Stage2, TheSecondStitchNeedsANewPickAfterThePictureChanged) {
    stage->toolNo = 4;
    pick(4);
    moveOnto(4, 8);
    moveOnto(4, 8);  // the same drag cannot stitch again: the tool was let go
    EXPECT_EQ(stage->threadStep, 1);
    lift();
    game.step(0.3);  // the target is away for 0.7 s
    EXPECT_GT(game.designPosition(stage->spotTarget[8]).x, 10000);
    game.step(0.45);
    EXPECT_NEAR(game.designPosition(stage->spotTarget[8]).x, 440, 0.01);
    EXPECT_EQ(stage->ThreadCount, 1);
}

// Each stitch stands the needle at the wound (437, 293) and pulls it
// through, at every size where 768x1024 has it: its poses are places in its
// tray, which the tray's scale takes to the screen once.
TEST_P(Stage2, EachStitchIsMadeOnTheWound) {
    stage->toolNo = 4;
    stage->tray[4]->setPosition(stage->design(stage::kWorkPosition.x, stage::kWorkPosition.y));
    const struct {
        Vec2 placed, pulled;  // the needle's centre, design units
    } stitches[] = {{{435, 287}, {467, 299}}, {{426, 256}, {522, 270}}};
    for (const auto& stitch : stitches) {
        pick(4);
        moveOnto(4, 8);
        const Vec2 placed = game.designCentre(stage->toolSprite[4]);
        game.step(0.5);
        const Vec2 pulled = game.designCentre(stage->toolSprite[4]);
        EXPECT_NEAR(placed.x, stitch.placed.x, 0.5);
        EXPECT_NEAR(placed.y, stitch.placed.y, 0.5);
        EXPECT_NEAR(pulled.x, stitch.pulled.x, 0.5);
        EXPECT_NEAR(pulled.y, stitch.pulled.y, 0.5);
        lift();
        game.step(1.0);  // the first stitch's picture changes at 0.6 s, allowing the second
    }
    EXPECT_EQ(stage->threadStep, 2);
}

TEST_P(Stage2, DroppingTheTubeShowsItOnItsTrayAndParksTheTubeInTheHand) {
    pick(1);
    EXPECT_TRUE(stage->hintSprite->isVisible());
    EXPECT_EQ(stage->hintSprite->picture(), "level6_hint_6.png");
    moveOnto(1, 1);
    EXPECT_FALSE(stage->hintSprite->isVisible());  // hidden at a hit
    EXPECT_FALSE(stage->toolSprite[1]->isVisible());
    lift();
    EXPECT_TRUE(stage->toolSprite[1]->isVisible());
    EXPECT_GT(game.designPosition(stage->useTube).x, 10000);
    EXPECT_EQ(stage->FirstCount, 1);  // spot 8 stays treated
    stage->toolNo = 2;
    game.step(0.6);
    pick(2);
    EXPECT_EQ(stage->hintSprite->picture(), "level6_hint_9.png");
    EXPECT_EQ(stage->toolSprite[2]->rotation(), 8);
}

}  // namespace
