// The home screen: launch, layout, animations, sound button, play, more
// button, and the lifecycle around it.
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "engine/application.h"
#include "engine/view.h"
#include "screen_harness.h"
#include "screens/home/hello_world.h"

using namespace engine;

namespace {

// Design positions of the controls (touches go there).
constexpr Vec2 kPlay{631, 559};
constexpr Vec2 kSound{702, 72};
constexpr Vec2 kMore{70, 72};

class HomeScreen : public ScreenTest {
protected:
    HelloWorld* home() { return game.screen<HelloWorld>(); }
    float uniform(double k) { return home()->uniform(k); }
    void expectScale(const Node* node, double kx, double ky) {
        EXPECT_NEAR(node->scaleX(), kx, 1e-4) << node->name();
        EXPECT_NEAR(node->scaleY(), ky, 1e-4) << node->name();
    }
};
PEDIMORA_AT_EVERY_SIZE(HomeScreen);

TEST_P(HomeScreen, LaunchStartsTheMusicAndRunsTheHomeScreen) {
    game.launch();
    const std::vector<std::string> expected = {
        "bridge showBanner 1", "store LevelNo 1",  "store-flush",     "log 0",
        "music main.mp3 1",    "music-volume 0.2", "scene HelloWorld"};
    std::vector<std::string> seen;
    for (const std::string& event : game.tracedEvents())
        if (std::find(expected.begin(), expected.end(), event) != expected.end()) seen.push_back(event);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(game.audio().music().file, "main.mp3");
    EXPECT_TRUE(game.audio().music().loop);
    EXPECT_FLOAT_EQ(game.audio().music().volume, 0.2f);
    EXPECT_DOUBLE_EQ(game.director().animationInterval(), 1.0 / 60);
    EXPECT_FALSE(game.director().isDisplayingStats());
    EXPECT_EQ(game.director().view()->title(), "headless");  // a view that exists is kept
    EXPECT_EQ(game.runningSceneName(), "HelloWorld");
    // Nothing in the game's own pictures is missing.
    for (const std::string& line : game.logLines())
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
}

TEST_P(HomeScreen, WithoutAViewLaunchMakesOneTitledPedimora) {
    game.director().setView(nullptr);
    game.launch();
    ASSERT_NE(game.director().view(), nullptr);
    EXPECT_EQ(game.director().view()->title(), "Pedimora");
}

TEST_P(HomeScreen, LayoutAtCreation) {
    game.run(HelloWorld::createScene());
    HelloWorld* h = home();
    const float rx = h->SCALE_RATIO_X, ry = h->SCALE_RATIO_Y;
    EXPECT_FLOAT_EQ(rx, GetParam().width / 768);
    EXPECT_FLOAT_EQ(ry, GetParam().height / 1024);
    const struct {
        const Sprite* sprite;
        const char* picture;
        Vec2 position;  // design units on the screen, pixels in a parent picture
        bool inParent;
        double scaleX, scaleY;
        bool bySide = false;  // moved in from its place on a tall screen, to keep on it
    } rows[] = {
        {h->backgroundSprite, "mainscreen_bg.png", {384, 512}, false, rx, ry},
        {h->characterSprite, "mainscreen_char.png", {384, 512}, false, rx, ry},
        {h->moreButton, "mainscreen_more.png", {70, 72}, false, 0, 0, true},
        {h->soundButton, "mainscreen_sound.png", {702, 72}, false, uniform(1.1), uniform(1.1), true},
        {h->playButton, "mainscreen_play.png", {631, 559}, false, uniform(1.2), uniform(1.2)},
        {h->titleSprite, "mainscreen_name.png", {300, 1300}, false, rx, ry},
        {h->injectionSprite, "mainscreen_injection.png", {-1155, 111}, true, 1, 1},
        {h->imageSprite, "mainscreen_image.png", {1467, 234}, true, 1, 1},
        {h->closedEyeSprite, "mainscreen_close_eye.png", {11111384, 512}, false, rx, ry},
        {h->lipsSpriteA, "mainscreen_lips_1.png", {1111384, 512}, false, rx, ry},
        {h->tailorButton, "game_tailor.png", {1100, 797}, false, uniform(1), uniform(1)},
        {h->lipsSpriteB, "mainscreen_lips_1.png", {580, 348}, false, rx, ry},
    };
    for (const auto& row : rows) {
        ASSERT_NE(row.sprite, nullptr);
        SCOPED_TRACE(row.sprite->name());
        EXPECT_EQ(row.sprite->picture(), row.picture);
        const Vec2 p = row.inParent ? row.sprite->position() : game.designPosition(row.sprite);
        const bool designShape = GetParam().width * 4 == GetParam().height * 3;
        EXPECT_NEAR(p.x, row.position.x,
                    row.bySide && !designShape ? 12 : std::abs(row.position.x) * 1e-6 + 1e-3);
        EXPECT_NEAR(p.y, row.position.y, 1e-3);
        expectScale(row.sprite, row.scaleX, row.scaleY);
    }
    EXPECT_EQ(h->injectionSprite->parent(), h->titleSprite);
    EXPECT_EQ(h->imageSprite->parent(), h->titleSprite);
    EXPECT_EQ(h->lipsSpriteB->opacity(), 0);
    // Drawn in creation order: the background first, the transparent lips last.
    const auto children = h->children();
    EXPECT_EQ(children.front(), h->backgroundSprite);
    EXPECT_EQ(children.back(), h->lipsSpriteB);
}

// At their largest (the more button's pulse 1.2, the sound button's 1.1)
// the buttons by the sides reach past the screen's edges no further than
// at 768x1024, where they stay inside.
TEST_P(HomeScreen, TheButtonsByTheSidesStayOnTheScreen) {
    game.run(HelloWorld::createScene());
    for (const auto& [button, largest] :
         {std::pair{home()->moreButton, 1.2}, std::pair{home()->soundButton, 1.1}}) {
        SCOPED_TRACE(button->name());
        button->stopAllActions();
        button->setScale(uniform(largest));
        const Rect box = game.designBox(button);
        EXPECT_GE(box.origin.x, -0.01);
        EXPECT_LE(box.origin.x + box.size.width, 768.01);
        EXPECT_GE(box.origin.y, -0.01);
    }
}

TEST_P(HomeScreen, TitleDropsAndItsChildrenSlideIn) {
    game.run(HelloWorld::createScene());
    HelloWorld* h = home();
    game.step(0.35);
    EXPECT_LT(game.designPosition(h->titleSprite).y, 1300);  // on its way down
    game.step(0.35);
    EXPECT_NEAR(game.designPosition(h->titleSprite).y, 650, 0.5);  // the back-out landing
    game.step(0.2);
    EXPECT_NEAR(game.designPosition(h->titleSprite).y, 730, 0.5);
    EXPECT_NEAR(h->injectionSprite->position().x, -1155, 1e-3);  // still waiting
    game.step(1.5 + 1.0 - 0.9);
    EXPECT_NEAR(h->injectionSprite->position().x, 75, 0.01);
    EXPECT_NEAR(h->imageSprite->position().x, 487, 0.01);
    // The children end inside the title picture, having started outside it.
    const Size title = h->titleSprite->contentSize();
    for (const Sprite* child : {h->injectionSprite, h->imageSprite}) {
        EXPECT_TRUE(Rect(0, 0, title.width, title.height).containsPoint(child->position())) << child->name();
    }
    EXPECT_LT(-1155 + h->injectionSprite->contentSize().width / 2, 0);
    EXPECT_GT(1467 - h->imageSprite->contentSize().width / 2, title.width);
}

TEST_P(HomeScreen, IdleAnimationsStartAt2Point6Seconds) {
    game.run(HelloWorld::createScene());
    HelloWorld* h = home();
    game.step(2.55);
    EXPECT_EQ(h->tailorButton->numberOfRunningActions(), 0u);
    game.step(0.05);
    EXPECT_EQ(h->tailorButton->numberOfRunningActions(), 1u);
    game.step(0.2);
    EXPECT_NEAR(h->tailorButton->scaleX(), uniform(1.2), 1e-4);
    EXPECT_NEAR(h->titleSprite->scaleX(), h->SCALE_RATIO_X, 1e-4);  // breathing: 1.0, then down to 0.95
    game.step(1.8);
    EXPECT_NEAR(h->titleSprite->scaleX(), 0.95 * h->SCALE_RATIO_X, 1e-4);
    EXPECT_NEAR(h->titleSprite->scaleY(), 0.95 * h->SCALE_RATIO_Y, 1e-4);
    // The play button wiggles back to its angle.
    game.step(10.0 - game.director().time());
    EXPECT_NEAR(h->playButton->rotation(), 0, 1e-3);
}

TEST_P(HomeScreen, MutingClicksAndTurnsTheMusicDownUnmutingDoesNot) {
    game.launch();
    HelloWorld* h = home();
    game.tap(kSound.x, kSound.y);
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(h->soundButton->picture(), "mainscreen_mute.png");
    EXPECT_EQ(game.audio().countEffects("Button.m4a"), 1);
    EXPECT_FLOAT_EQ(game.audio().music().volume, 0.0f);

    game.step(0.5);
    game.tap(kSound.x, kSound.y);
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(h->soundButton->picture(), "mainscreen_sound.png");
    EXPECT_EQ(game.audio().countEffects("Button.m4a"), 1);
    EXPECT_FLOAT_EQ(game.audio().music().volume, 0.2f);
    // The music was never stopped or started again.
    EXPECT_EQ(game.audio().music().starts, 1);
    EXPECT_FALSE(game.audio().music().paused);
    EXPECT_EQ(game.countTraced("music-volume 0"), 1);
}

TEST_P(HomeScreen, ANewHomeScreenShowsTheSoundStateOfMUSIC) {
    MUSIC = 0;
    game.run(HelloWorld::createScene());
    EXPECT_EQ(home()->soundButton->picture(), "mainscreen_mute.png");
}

TEST_P(HomeScreen, MutedTouchesPlayNoEffect) {
    game.launch();
    game.tap(kSound.x, kSound.y);  // mute
    const std::size_t effects = game.audio().effects().size();
    game.step(1.0);
    game.tap(kPlay.x, kPlay.y);
    game.step(0.3);
    EXPECT_EQ(game.audio().effects().size(), effects);
    EXPECT_FLOAT_EQ(game.audio().music().volume, 0.0f);
}

TEST_P(HomeScreen, PlayTwiceWithin0Point6SecondsLeavesOnce) {
    game.launch();
    game.step(1.0);
    game.tap(kPlay.x, kPlay.y);
    game.step(0.3);
    game.tap(kPlay.x, kPlay.y);
    EXPECT_EQ(game.audio().countEffects("Button.m4a"), 2);
    EXPECT_EQ(game.audio().countEffects("Button1.mp3"), 2);
    game.step(0.35);  // the first press's call is due 0.6 s after it
    EXPECT_EQ(game.countTraced("replace LevelScreen fade 1.0"), 1);
    game.step(1.5);
    EXPECT_EQ(game.countTraced("replace LevelScreen fade 1.0"), 1);
    EXPECT_EQ(game.runningSceneName(), "LevelScreen");
}

TEST_P(HomeScreen, PlayWigglesToAbsoluteAngles) {
    game.run(HelloWorld::createScene());
    Sprite* play = home()->playButton;
    game.tap(kPlay.x, kPlay.y);
    game.step(0.2);
    EXPECT_NEAR(play->rotation(), -10, 1e-3);
    game.step(0.2);
    EXPECT_NEAR(play->rotation(), 10, 1e-3);
    game.step(0.2);  // the screen is leaving now, and plays its actions out
    EXPECT_NEAR(play->rotation(), 0, 1e-3);
}

TEST_P(HomeScreen, MoreButtonGrowsBeforeItCanBeHit) {
    game.launch();
    game.tap(kMore.x, kMore.y);
    EXPECT_EQ(game.bridge().count("hideBanner"), 0);
    EXPECT_EQ(game.audio().countEffects("Button.m4a"), 0);

    game.step(0.2);  // the pulse's first step has grown it to uniform 1.2
    game.tap(kMore.x, kMore.y);
    EXPECT_EQ(game.bridge().count("hideBanner"), 1);
    EXPECT_EQ(game.audio().countEffects("Button.m4a"), 1);
    game.step(1.0);
    EXPECT_NEAR(home()->moreButton->rotation(), 360, 1e-3);
    game.tap(kMore.x, kMore.y);  // every touch turns it again and hides the banner again
    EXPECT_EQ(game.bridge().count("hideBanner"), 2);
    game.step(3.0);
    EXPECT_EQ(game.runningSceneName(), "HelloWorld");
}

TEST_P(HomeScreen, LevelNoIsStoredAsOneOnEveryCreation) {
    game.director().store().setInteger("LevelNo", 7);
    game.run(HelloWorld::createScene());
    EXPECT_EQ(game.director().store().getInteger("LevelNo"), 1);
    game.director().store().setInteger("LevelNo", 7);
    game.director().replaceScene(HelloWorld::createScene());
    EXPECT_EQ(game.director().store().getInteger("LevelNo"), 1);
    EXPECT_EQ(game.countTraced("store-flush"), 2);
}

TEST_P(HomeScreen, BackgroundAndForegroundKeepTheMusicWhereItWas) {
    game.launch();
    game.tap(kSound.x, kSound.y);  // muted
    Application* app = Application::instance();
    app->didEnterBackground();
    EXPECT_TRUE(game.audio().music().paused);
    EXPECT_FALSE(game.director().isAnimating());
    app->willEnterForeground();
    EXPECT_FALSE(game.audio().music().paused);
    EXPECT_TRUE(game.director().isAnimating());
    EXPECT_FLOAT_EQ(game.audio().music().volume, 0.0f);  // muted stays muted
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(game.audio().music().starts, 1);  // resumed, not started again
}

TEST_P(HomeScreen, TouchMovesAreLoggedUnscaled) {
    game.run(HelloWorld::createScene());
    game.touchDown(100, 100);
    game.director().handleTouch(TouchPhase::Moved, 0, {123.4f, 56.6f});
    EXPECT_EQ(game.logLines().back(), "Point(SCALE_RATIO_X*123,SCALE_RATIO_Y* 57)");
}

// The screen tests launch as the game does: the start-up hook makes the
// application, which gives its context attributes before the director.
TEST(StartUpHook, TheHarnessLaunchesThroughIt) {
    View::setContextAttributes({1, 1, 1, 1, 1, 1});
    ScreenHarness game({768, 1024});
    ASSERT_FALSE(game.logLines().empty());
    EXPECT_EQ(game.logLines().front(), "D/main: nativeStartUp");
    EXPECT_NE(dynamic_cast<AppDelegate*>(Application::instance()), nullptr);
    const ContextAttributes attributes = View::contextAttributes();
    EXPECT_EQ(attributes.redBits + attributes.greenBits + attributes.blueBits + attributes.alphaBits, 32);
    EXPECT_EQ(attributes.depthBits, 24);
    EXPECT_EQ(attributes.stencilBits, 8);
}

TEST(StartUpHook, WritesTheMainLineAndMakesTheApplication) {
    ScreenHarness game({768, 1024});
    nativeStartUp(nullptr, nullptr);
    ASSERT_FALSE(game.logLines().empty());
    EXPECT_EQ(game.logLines().back(), "D/main: nativeStartUp");
    Application* app = Application::instance();
    ASSERT_NE(dynamic_cast<AppDelegate*>(app), nullptr);
    delete app;  // a process would keep it; the test must not
}

}  // namespace
