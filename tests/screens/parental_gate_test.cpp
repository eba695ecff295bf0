// Sharing from the result screen behind the parental gate drawn over the
// game: a number written out in words, typed on a keypad, which keeps every
// touch from the screen under it while it is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "bridge/desktop_bridge.h"
#include "bridge/gate_overlay.h"
#include "bridge/gate_rules.h"
#include "bridge/share_page.h"
#include "engine/glyph_label.h"
#include "engine/scene_dump.h"
#include "screen_harness.h"
#include "screens/common/sound_effects.h"
#include "screens/common/store_link.h"
#include "screens/result/show_screen.h"

using namespace engine;
using bridge::GateRules;

namespace {

constexpr std::uint32_t kSeed = 7;

std::vector<int> digitsOf(const GateRules::Number& number) { return {number.begin(), number.end()}; }

class ParentalGate : public ScreenTest {
protected:
    void SetUp() override {
        desktop = bridge::DesktopBridge(
            [this](const std::string& url) {
                opened.push_back(url);
                return true;
            },
            {kSeed, [] { playSoundEffect("click.mp3"); }});
        bridge::setCurrent(&desktop);
        game.run(ShowScreen::createScene());
        game.stepFrames(1);
        ASSERT_TRUE(numbers.open(0));
    }
    void TearDown() override { bridge::setCurrent(&game.bridge()); }

    void share() {
        game.tap(705, 735);
        game.stepFrames(1);
    }
    // Past the half second in which the gate ignores touches.
    void settle() { game.step(bridge::GateOverlay::kSettleSeconds + 0.05); }
    void openGate() {
        share();
        settle();
    }
    bool gateIsUp() const { return game.find("parentalGate") && game.find("parentalGate")->isVisible(); }
    void tapAt(Vec2 at) {
        game.tap(at.x, at.y);
        game.stepFrames(1);
    }
    void tapOn(const std::string& member) { tapAt(game.designCentre(game.find(member))); }
    void type(const std::vector<int>& keys) {
        for (int key : keys) tapOn("gateKey[" + std::to_string(key) + "]");
    }
    // The number on the card, read off its words' pictures as a replay's
    // author reads it off a scene dump.
    std::vector<int> shownNumber() const {
        std::vector<int> number;
        for (int i = 0; i < 3; ++i) {
            const std::string picture = game.find("gateWord[" + std::to_string(i) + "]")->sourceFile();
            EXPECT_EQ(picture.rfind("gate_word_", 0), 0u) << picture;
            number.push_back(picture.at(std::string("gate_word_").size()) - '0');
        }
        return number;
    }
    std::vector<std::string> entry() const {
        std::vector<std::string> texts;
        for (int i = 0; i < 3; ++i)
            texts.push_back(
                static_cast<GlyphLabel*>(game.find("gateEntry[" + std::to_string(i) + "]"))->text());
        return texts;
    }
    // The node's box as drawn now, in design units.
    Rect designBox(const Node* node) {
        const Size size = node->contentSize();
        const Rect points = node->nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
        const Vec2 origin = pointsToDesign(points.origin, game.director().visibleSize());
        const Vec2 extent =
            pointsToDesign({points.size.width, points.size.height}, game.director().visibleSize());
        return {origin.x, origin.y, extent.x, extent.y};
    }
    int countLogged(const std::string& line) const {
        return static_cast<int>(std::count(game.logLines().begin(), game.logLines().end(), line));
    }
    bool loggedStartingWith(const std::string& start) const {
        return std::any_of(game.logLines().begin(), game.logLines().end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }
    // The number asked next: the same rules and seed, answered as the gate is.
    std::vector<int> nextNumberAfterWrong() {
        std::vector<int> wrong = digitsOf(numbers.asked());
        wrong[0] = (wrong[0] + 1) % 10;
        for (int key : wrong) numbers.press(key, 0);
        return digitsOf(numbers.asked());
    }

    bridge::DesktopBridge desktop;
    std::vector<std::string> opened;
    GateRules numbers{kSeed};  // the gate's numbers, one step ahead
};

// The sizes the card is laid out for: the design's, a small 3:4 and a tall phone.
const Size kGateSizes[] = {{768, 1024}, {600, 800}, {1080, 1920}};
INSTANTIATE_TEST_SUITE_P(Sizes, ParentalGate, ::testing::ValuesIn(kGateSizes), sizeName);

const std::string kNotPassed = "bridge: the parental gate was not passed (given up); nothing opened";
const std::string kWrongAnswer = "bridge: a wrong answer to the parental gate; a new number is asked";

TEST_P(ParentalGate, ShowsTheNumberFromTheSeedInWordsOverAKeypadInOrder) {
    share();
    ASSERT_TRUE(gateIsUp());
    EXPECT_EQ(shownNumber(), digitsOf(numbers.asked()));
    EXPECT_EQ(entry(), (std::vector<std::string>{"", "", ""}));

    const Rect card = designBox(game.find("gateCard"));
    EXPECT_TRUE(Rect(0, 0, 768, 1024).containsPoint(card.origin));
    EXPECT_TRUE(Rect(0, 0, 768, 1024).containsPoint({card.maxX(), card.maxY()}));
    // The words in one line, left to right, inside the card.
    float wordsEnd = card.minX();
    for (int i = 0; i < 3; ++i) {
        const Rect word = designBox(game.find("gateWord[" + std::to_string(i) + "]"));
        EXPECT_GE(word.minX(), wordsEnd);
        wordsEnd = word.maxX();
    }
    EXPECT_LE(wordsEnd, card.maxX());
    // Keys 0-4 left to right over 5-9, each big enough for a finger.
    for (int digit = 0; digit < 10; ++digit) {
        SCOPED_TRACE(digit);
        const Node* key = game.find("gateKey[" + std::to_string(digit) + "]");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(static_cast<GlyphLabel*>(key->children().front())->text(), std::to_string(digit));
        const Rect box = designBox(key);
        EXPECT_GE(box.size.width, 96);
        if (digit % 5 != 0) {
            EXPECT_GT(box.minX(), designBox(game.find("gateKey[" + std::to_string(digit - 1) + "]")).maxX());
        }
        if (digit >= 5) {
            EXPECT_LT(box.maxY(), designBox(game.find("gateKey[" + std::to_string(digit - 5) + "]")).minY());
        }
    }
    // The close button lies on the screen, clear of every button of the screen under it.
    const Rect close = designBox(game.find("gateClose"));
    EXPECT_GE(close.minX(), 0);
    EXPECT_LE(close.maxY(), 1024);
    for (const char* button : {"homeButton", "levelButton", "shareButton", "tailorButton"})
        EXPECT_FALSE(close.intersectsRect(designBox(game.find(button)))) << button;

    // A scene dump names the keys by their digits and shows the words by their pictures.
    const std::string dump = dumpSceneJson(*game.director().runningScene(), game.director().visibleSize());
    EXPECT_NE(dump.find("\"name\": \"gateKey[7]\", \"class\": \"Sprite\", \"picture\": \"gate_key.png\""),
              std::string::npos);
    EXPECT_NE(dump.find("\"name\": \"gateWord[0]\", \"class\": \"Sprite\", \"picture\": \"gate_word_" +
                        std::to_string(numbers.asked()[0]) + ".png\""),
              std::string::npos);
}

// Each digit's word is a picture of its own, and the widest number still
// fits in the band the card draws for the words (x 30..670 of its 700).
TEST_P(ParentalGate, EveryDigitsWordIsDrawnAndTheWidestNumberFitsTheBand) {
    share();
    bridge::GateOverlay* overlay = bridge::GateOverlay::ofRunningScene();
    const Rect card = designBox(game.find("gateCard"));
    const float band = card.size.width * 30 / 700;
    for (int digit = 0; digit < 10; ++digit) {
        SCOPED_TRACE(digit);
        overlay->show({digit, digit, digit}, {});
        EXPECT_EQ(shownNumber(), (std::vector<int>{digit, digit, digit}));
        EXPECT_GE(designBox(game.find("gateWord[0]")).minX(), card.minX() + band);
        EXPECT_LE(designBox(game.find("gateWord[2]")).maxX(), card.maxX() - band);
    }
    EXPECT_FALSE(loggedStartingWith("missing picture gate_"));
}

TEST_P(ParentalGate, TheDigitsOfTheWordsOpenTheSharePageOnce) {
    openGate();
    const int clicks = game.audio().countEffects("click.mp3");
    const std::vector<int> number = shownNumber();
    type({number[0], number[1]});
    EXPECT_EQ(entry(), (std::vector<std::string>{std::to_string(number[0]), std::to_string(number[1]), ""}));
    EXPECT_TRUE(opened.empty());
    type({number[2]});
    const std::string page = bridge::sharePageUrl(storePageLink());
    EXPECT_EQ(opened, std::vector<std::string>{page});
    EXPECT_FALSE(gateIsUp());
    EXPECT_EQ(game.audio().countEffects("click.mp3"), clicks + 3) << "a click on every key";
    EXPECT_TRUE(game.traced("bridge openLink \"" + page + "\""));
    EXPECT_EQ(countLogged("bridge: the share page was opened"), 1);
    game.step(2);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_P(ParentalGate, AWrongAnswerShakesTheCardClearsTheEntryAndAsksANewNumber) {
    // Made from the number asked: its digits in some order, each moved on by `off`.
    const struct {
        const char* what;
        std::array<std::size_t, 3> order;
        std::array<int, 3> off;
    } cases[] = {
        {"first digit off", {0, 1, 2}, {1, 0, 0}},
        {"last digit off", {0, 1, 2}, {0, 0, 1}},
        {"turned round", {1, 2, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openGate();
        const Vec2 home = game.find("gateCard")->position();
        const std::vector<int> asked = shownNumber();
        std::vector<int> wrong;
        for (std::size_t i = 0; i < 3; ++i) wrong.push_back((asked[c.order[i]] + c.off[i]) % 10);
        ASSERT_NE(wrong, asked);
        // The rules one step ahead answer wrong as well, to know the next number.
        for (int key : wrong) numbers.press(key, 0);
        const int wrongBefore = countLogged(kWrongAnswer);
        type(wrong);
        EXPECT_TRUE(gateIsUp());
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(countLogged(kWrongAnswer), wrongBefore + 1);
        EXPECT_EQ(entry(), (std::vector<std::string>{"", "", ""}));
        EXPECT_EQ(shownNumber(), digitsOf(numbers.asked()));
        game.stepFrames(3);
        EXPECT_NE(game.find("gateCard")->position().x, home.x) << "shaking";
        game.step(0.5);
        EXPECT_EQ(game.find("gateCard")->position(), home) << "and still again";
        // The new number passes, which also starts the count of wrong ones afresh.
        type(shownNumber());
        for (int key : digitsOf(numbers.asked())) numbers.press(key, 0);
        ASSERT_EQ(opened.size(), 1u);
        opened.clear();
        numbers.open(0);
    }
}

TEST_P(ParentalGate, ThreeWrongAnswersCloseTheGateAndLockSharingForAMinute) {
    openGate();
    for (int answer = 0; answer < 3; ++answer) {
        std::vector<int> wrong = shownNumber();
        wrong[0] = (wrong[0] + 1) % 10;
        type(wrong);
        nextNumberAfterWrong();
    }
    EXPECT_FALSE(gateIsUp());
    EXPECT_EQ(
        countLogged("bridge: the parental gate was not passed (3 wrong answers) and is locked for 60 s; "
                    "nothing opened"),
        1);

    // Half a minute later a share tap is logged and opens nothing.
    game.step(30);
    share();
    EXPECT_FALSE(gateIsUp());
    EXPECT_EQ(countLogged("bridge: the parental gate is locked for 30.0 more s; nothing opened"), 1);
    EXPECT_EQ(
        game.countTraced("bridge share \"Pedimora\" \"" + storePageLink() + "\" \"\" \"\" \"poster.png\""),
        2);

    // A minute after the third wrong answer the gate asks again.
    game.step(30);
    openGate();
    ASSERT_TRUE(gateIsUp());
    numbers.open(GateRules::kLockSeconds);
    EXPECT_EQ(shownNumber(), digitsOf(numbers.asked()));
    type(shownNumber());
    EXPECT_EQ(opened.size(), 1u);
}

// Without words: a padlock covers the share button from the third wrong
// answer on, ringed by a bead for every 5 s left, and rattles at a tap.
TEST_P(ParentalGate, ALockedShareButtonShowsAPadlockWithTheTimeLeftAsARingAndRattlesWhenTapped) {
    const Node* lock = game.find("shareLock");
    ASSERT_NE(lock, nullptr);
    const auto beadsLit = [&] {
        std::vector<int> lit;
        for (int i = 0; i < 12; ++i)
            if (game.find("shareLockBead[" + std::to_string(i) + "]")->isVisible()) lit.push_back(i);
        return lit;
    };
    const auto firstBeads = [](int n) {
        std::vector<int> beads(static_cast<std::size_t>(n));
        std::iota(beads.begin(), beads.end(), 0);
        return beads;
    };
    EXPECT_FALSE(lock->isVisible());
    openGate();
    EXPECT_FALSE(lock->isVisible()) << "an open gate is no lock";
    for (int answer = 0; answer < 3; ++answer) {
        std::vector<int> wrong = shownNumber();
        wrong[0] = (wrong[0] + 1) % 10;
        type(wrong);
    }
    ASSERT_FALSE(gateIsUp());
    game.step(0.15);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->parent(), game.find("shareButton"));
    EXPECT_EQ(lock->sourceFile(), "share_lock.png");
    EXPECT_EQ(beadsLit(), firstBeads(12));
    // The last beads go out first, one every 5 s, round against the clock.
    game.step(7.5);
    EXPECT_EQ(beadsLit(), firstBeads(11));
    game.step(25);
    EXPECT_EQ(beadsLit(), firstBeads(6));

    share();
    EXPECT_FALSE(gateIsUp());
    game.stepFrames(2);
    EXPECT_NE(lock->rotation(), 0) << "rattling";
    game.step(0.5);
    EXPECT_EQ(lock->rotation(), 0);

    // A result screen made while sharing is locked shows it at once.
    game.director().replaceScene(ShowScreen::createScene());
    game.stepFrames(2);
    const Node* again = game.find("shareLock");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(beadsLit(), firstBeads(6));
    // A minute after the third wrong answer the lock and its sign are gone.
    game.step(27.5);
    EXPECT_FALSE(again->isVisible());
    openGate();
    EXPECT_TRUE(gateIsUp());
}

TEST_P(ParentalGate, IgnoresEveryTouchForHalfASecondAfterOpening) {
    share();
    share();  // a double tap: the second would close a gate that heard it
    ASSERT_TRUE(gateIsUp());
    EXPECT_EQ(
        game.countTraced("bridge share \"Pedimora\" \"" + storePageLink() + "\" \"\" \"\" \"poster.png\""), 1)
        << "the screen under the gate did not hear the second tap";
    const int clicks = game.audio().countEffects("click.mp3");
    tapOn("gateClose");
    game.step(0.1);
    tapOn("gateKey[4]");
    game.step(0.1);
    tapAt({384, 1010});  // beside the card
    EXPECT_TRUE(gateIsUp());
    EXPECT_EQ(entry(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(game.audio().countEffects("click.mp3"), clicks);
    game.step(0.3);
    tapOn("gateClose");
    EXPECT_FALSE(gateIsUp());
}

TEST_P(ParentalGate, TheCloseButtonOrATouchBesideTheCardGivesUp) {
    share();
    const Rect card = designBox(game.find("gateCard"));
    const struct {
        const char* where;
        Vec2 at;
    } cases[] = {
        {"the close button", game.designCentre(game.find("gateClose"))},
        {"above the card", {card.center().x, (card.maxY() + 1024) / 2}},
        {"below the card", {card.center().x, card.minY() / 2}},
        {"left of the card", {card.minX() / 2, card.center().y}},
        {"right of the card", {(card.maxX() + 768) / 2, card.center().y}},
    };
    game.step(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        if (!gateIsUp()) openGate();
        const int givenUp = countLogged(kNotPassed);
        tapAt(c.at);
        EXPECT_FALSE(gateIsUp());
        EXPECT_EQ(countLogged(kNotPassed), givenUp + 1);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(game.runningSceneName(), "ShowScreen");
}

TEST_P(ParentalGate, TheScreenHearsNothingWhileTheGateIsUp) {
    openGate();
    tapOn("gateWord[1]");  // on the card, off the keys: the gate stays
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

// A level tap just before share leaves the screen with the gate up.
TEST_P(ParentalGate, AGateWhoseSceneEndsIsNotPassedAndTheNextScreenAsksAfresh) {
    game.tap(705, 855);
    share();
    ASSERT_TRUE(gateIsUp());
    game.step(2);
    EXPECT_EQ(game.runningSceneName(), "LevelScreen");
    EXPECT_EQ(countLogged("bridge: the parental gate was not passed (its scene ended); nothing opened"), 1);
    game.director().replaceScene(ShowScreen::createScene());
    game.stepFrames(2);
    openGate();
    ASSERT_TRUE(gateIsUp());
    EXPECT_FALSE(loggedStartingWith("bridge: the parental gate was not passed (asked again)"));
    type(shownNumber());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_P(ParentalGate, ABridgeThatGoesAwayTakesItsCardWithIt) {
    {
        bridge::DesktopBridge shortLived(
            [this](const std::string& url) {
                opened.push_back(url);
                return true;
            },
            {kSeed, nullptr});
        bridge::setCurrent(&shortLived);
        openGate();
        ASSERT_TRUE(gateIsUp());
        bridge::setCurrent(&desktop);
    }
    EXPECT_FALSE(gateIsUp());
    type(digitsOf(numbers.asked()));
    game.step(1);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
