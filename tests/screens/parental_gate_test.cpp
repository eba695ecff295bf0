// Sharing from the result screen in the window: the parental gate drawn over
// the game, which only the right answer passes, and which keeps every touch
// from the screen under it while it is up.
#include <gtest/gtest.h>

#include "bridge/desktop_bridge.h"
#include "bridge/gate_overlay.h"
#include "engine/glyph_label.h"
#include "screen_harness.h"
#include "screens/result/show_screen.h"

using namespace engine;

namespace {

constexpr std::uint32_t kSeed = 7;

class ParentalGate : public ScreenTest {
protected:
    void SetUp() override {
        bridge::DesktopPlatform platform;
        platform.ask = bridge::askOnScreen;
        platform.openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        platform.seed = [] { return kSeed; };
        desktop = bridge::DesktopBridge(platform);
        bridge::setCurrent(&desktop);
        game.run(ShowScreen::createScene());
        game.tap(705, 735);  // share
        game.stepFrames(1);
    }
    void TearDown() override { bridge::setCurrent(&game.bridge()); }

    bool gateIsUp() const { return game.find("parentalGate") && game.find("parentalGate")->isVisible(); }
    void tapOn(const std::string& member) {
        const Vec2 at = game.designCentre(game.find(member));
        game.tap(at.x, at.y);
        game.stepFrames(1);
    }
    std::string answer(int index) const { return "gateAnswer[" + std::to_string(index) + "]"; }

    bridge::DesktopBridge desktop;
    std::vector<std::string> opened;
    const bridge::GateQuestion question = bridge::makeGateQuestion(kSeed);
};
PEDIMORA_AT_EVERY_SIZE(ParentalGate);

TEST_P(ParentalGate, ShowsTheSumAndItsThreeAnswers) {
    ASSERT_TRUE(gateIsUp());
    EXPECT_EQ(static_cast<GlyphLabel*>(game.find("gateQuestion"))->text(),
              std::to_string(question.first) + "+" + std::to_string(question.second) + "=?");
    for (int i = 0; i < 3; ++i) {
        const auto* label = static_cast<GlyphLabel*>(game.find(answer(i))->children().front());
        EXPECT_EQ(label->text(), std::to_string(question.answers[static_cast<std::size_t>(i)]));
    }
}

TEST_P(ParentalGate, OnlyTheRightAnswerOpensTheSharePageOnce) {
    const int wrong = (question.correct + 1) % 3;
    const struct {
        const char* who;
        std::string member;
        std::size_t opened;
    } cases[] = {
        {"a grown-up", answer(question.correct), 1},
        {"a wrong answer", answer(wrong), 0},
        {"closed", "gateClose", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        opened.clear();
        if (!gateIsUp()) {
            game.tap(705, 735);
            game.stepFrames(1);
        }
        tapOn(c.member);
        EXPECT_EQ(opened.size(), c.opened);
        EXPECT_FALSE(gateIsUp());
    }
}

TEST_P(ParentalGate, TheScreenHearsNothingWhileTheGateIsUp) {
    game.tap(384, 512);  // on the card, between the buttons: the gate stays
    game.stepFrames(1);
    EXPECT_TRUE(gateIsUp());
    const int clicks = game.audio().countEffects("click.mp3");
    game.tap(705, 855);  // the level button, beside the card: only closes the gate
    game.step(1.5);
    EXPECT_FALSE(gateIsUp());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(game.audio().countEffects("click.mp3"), clicks);
    EXPECT_EQ(game.runningSceneName(), "ShowScreen");
    game.tap(705, 855);  // once it is down, the screen hears again
    game.step(1.5);
    EXPECT_EQ(game.runningSceneName(), "LevelScreen");
}

}  // namespace
