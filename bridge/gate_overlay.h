// gate_overlay.h - the parental gate drawn over the running game.
//
// Over the dimmed game, a card shows a heading that says it is for
// grown-ups and asks them to type the number, beside a padlock sign; the
// number asked written out in words ("seven, two, five"); three slots that
// fill with the digits typed; and a keypad of the ten keys 0 to 9 in two
// rows, always in that order. A close button sits on the card's top-left
// corner, where no button of the screen under it is. The words and digits
// are pictures built with the other assets, so no font is needed at run
// time: the heading and the words in the player's language (languages.h),
// or in English where its pictures cannot be shown (logged), the digits
// and the keys the same in every language. A language that reads from the
// right has its words' line mirrored; the keys and the slots stay as they
// are, as numbers are written left to right there too.
//
// While it is up it takes every touch, so the game under it hears none. For
// its first half second it ignores them too: a quick second tap on whatever
// opened it does nothing. After that a key is passed on, and the close
// button or a touch beside the card gives up. The card is laid out on the
// design size and scaled as a whole to the screen, so it keeps its shape.
//
// The overlay decides nothing: its owner shows it, tells it what changed
// and takes it away. It lives in its scene (one per scene, made on first
// use) and dies with it; a card still up then says so through `gone`.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "bridge/gate_rules.h"
#include "engine/layer.h"

namespace engine {
struct Language;
class GlyphLabel;
class Sprite;
class Touch;
}  // namespace engine

namespace bridge {

class GateOverlay : public engine::Layer {
public:
    // Seconds after show() during which touches are ignored.
    static constexpr double kSettleSeconds = 0.5;

    struct Handlers {
        std::function<void(int digit)> keyPressed;
        std::function<void()> gaveUp;  // the close button, or a touch beside the card
        std::function<void()> gone;    // the scene ended while the card was up
    };

    // The overlay of the running scene; null when no scene is running (as
    // during a transition).
    static GateOverlay* ofRunningScene();

    ~GateOverlay() override;
    bool init() override;
    const char* className() const override { return "GateOverlay"; }

    // Puts the card up with the number and an empty entry.
    void show(const GateRules::Number& number, Handlers handlers);
    void showTyped(const std::vector<int>& typed);
    // A wrong answer: the card shakes and shows the new number, entry empty.
    void showWrong(const GateRules::Number& number);
    // Takes the card away; the handlers are dropped, so no more calls come.
    void dismiss();

private:
    bool touched(const engine::Touch* touch);
    void showNumber(const GateRules::Number& number);
    void pressKey(int digit);

    engine::Sprite* card_ = nullptr;
    const engine::Language* language_ = nullptr;  // of the heading and the words
    std::array<engine::Sprite*, GateRules::kDigits> words_{};
    std::array<engine::Sprite*, GateRules::kDigits - 1> commas_{};
    std::array<engine::GlyphLabel*, GateRules::kDigits> entry_{};
    std::array<engine::Sprite*, 10> keys_{};
    engine::Sprite* close_ = nullptr;
    engine::Vec2 cardHome_;
    double shownAt_ = 0;
    Handlers handlers_;
};

}  // namespace bridge
