#include "bridge/gate_overlay.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/actions.h"
#include "engine/design_space.h"
#include "engine/director.h"
#include "engine/glyph_label.h"
#include "engine/languages.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/touch_dispatcher.h"

namespace bridge {

namespace {

constexpr const char* kName = "parentalGate";
constexpr int kOnTop = 1 << 20;  // above anything a screen puts in its scene

// Places on the card, in its pixels from the bottom-left corner; the card's
// picture leaves room for each (see the assets' README).
constexpr float kWordsY = 482;
constexpr float kCommaTuck = 8;  // into the margins of the word before it and its own
constexpr float kSpaceAfterComma = 12;
constexpr std::array<engine::Vec2, GateRules::kDigits> kSlotsAt{{{242, 366}, {350, 366}, {458, 366}}};
constexpr std::array<float, 5> kKeyColumnsX{{102, 226, 350, 474, 598}};
constexpr std::array<float, 2> kKeyRowsY{{238, 114}};
constexpr engine::Vec2 kCloseAt{44, 616};
constexpr engine::Vec2 kHeadingAt{330, 592};
constexpr engine::Vec2 kKeyFace{56, 60};  // the middle of a key's face
constexpr float kKeyDigitScale = 0.75f;
constexpr float kShakeWidth = 22;

std::unique_ptr<engine::GlyphLabel> digitLabel() {
    return engine::GlyphLabel::create("gate_glyphs.png", "0123456789", {64, 96}, 1);
}

std::string digitText(int digit) { return std::string(1, static_cast<char>('0' + digit)); }

// The gate's pictures in a language: "gate_word_5" -> "gate_word_5.ja.png".
std::string picture(const std::string& stem, const engine::Language& language) {
    return stem + language.pictureSuffix + ".png";
}

std::string wordStem(int digit) { return "gate_word_" + std::to_string(digit); }

// The player's language, unless a picture of its words cannot be shown (its
// pack did not come, or came damaged): then English, which the gate's own
// files hold, so that the gate always asks something a grown-up can read.
const engine::Language& languageShown() {
    const engine::Language& language = engine::playerLanguage();
    if (&language == &engine::english()) return language;
    std::vector<std::string> stems{"gate_heading", "gate_comma"};
    for (int digit = 0; digit < 10; ++digit) stems.push_back(wordStem(digit));
    engine::TextureCache& pictures = engine::Director::current()->textureCache();
    for (const std::string& stem : stems) {
        if (!pictures.get(picture(stem, language))->isPlaceholder()) continue;
        engine::log("bridge: the parental gate's words in %s cannot be shown (%s); it asks in %s",
                    language.code, picture(stem, language).c_str(), engine::english().code);
        return engine::english();
    }
    return language;
}

std::string indexed(const char* name, int index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

double now() { return engine::Director::current()->time(); }

}  // namespace

GateOverlay* GateOverlay::ofRunningScene() {
    engine::Director* director = engine::Director::current();
    engine::Scene* scene = director ? director->runningScene() : nullptr;
    if (!scene) return nullptr;
    for (engine::Node* child : scene->children())
        if (auto* overlay = dynamic_cast<GateOverlay*>(child)) return overlay;
    auto overlay = std::make_unique<GateOverlay>();
    if (!overlay->init()) return nullptr;
    return scene->addChild(std::move(overlay), kOnTop);
}

GateOverlay::~GateOverlay() {
    if (!handlers_.gone) return;
    const auto gone = std::move(handlers_.gone);
    handlers_ = {};
    gone();
}

bool GateOverlay::init() {
    if (!Layer::init()) return false;
    setName(kName);
    const engine::Size visible = engine::Director::current()->visibleSize();
    const engine::Vec2 centre{visible.width / 2, visible.height / 2};

    engine::Sprite* dim = addChild(engine::Sprite::create("gate_dim.png"));
    dim->setName("gateDim");
    dim->setPosition(centre);
    dim->setScale(visible.width / dim->contentSize().width, visible.height / dim->contentSize().height);
    // The shade runs on over the letterbox's bars, as a backdrop does: the
    // whole screen waits for the grown-up, not the game's area alone.
    dim->setBackdrop(true);

    card_ = addChild(engine::Sprite::create("gate_panel.png"));
    card_->setName("gateCard");
    cardHome_ = centre;
    card_->setPosition(centre);
    // The whole card fits whatever the screen's shape, and keeps its own.
    card_->setScale(
        std::min(visible.width / engine::kDesignSize.width, visible.height / engine::kDesignSize.height));
    language_ = &languageShown();
    engine::Sprite* heading = card_->addChild(engine::Sprite::create(picture("gate_heading", *language_)));
    heading->setName("gateHeading");
    heading->setPosition(kHeadingAt);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        words_[i] = card_->addChild(engine::Sprite::create(picture(wordStem(0), *language_)));
        words_[i]->setName(indexed("gateWord", static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < commas_.size(); ++i) {
        commas_[i] = card_->addChild(engine::Sprite::create(picture("gate_comma", *language_)));
        commas_[i]->setName(indexed("gateComma", static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < entry_.size(); ++i) {
        entry_[i] = card_->addChild(digitLabel());
        entry_[i]->setName(indexed("gateEntry", static_cast<int>(i)));
        entry_[i]->setPosition(kSlotsAt[i]);
    }
    for (int digit = 0; digit < static_cast<int>(keys_.size()); ++digit) {
        engine::Sprite* key = card_->addChild(engine::Sprite::create("gate_key.png"));
        key->setName(indexed("gateKey", digit));
        key->setPosition({kKeyColumnsX[static_cast<std::size_t>(digit) % kKeyColumnsX.size()],
                          kKeyRowsY[static_cast<std::size_t>(digit) / kKeyColumnsX.size()]});
        engine::GlyphLabel* label = key->addChild(digitLabel());
        label->setText(digitText(digit));
        label->setPosition(kKeyFace);
        label->setScale(kKeyDigitScale);
        keys_[static_cast<std::size_t>(digit)] = key;
    }
    close_ = card_->addChild(engine::Sprite::create("gate_close.png"));
    close_->setName("gateClose");
    close_->setPosition(kCloseAt);

    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::TouchEvent*) { return touched(touch); };
    engine::Director::current()->touchDispatcher().addListener(std::move(listener), this);
    setVisible(false);
    return true;
}

void GateOverlay::show(const GateRules::Number& number, Handlers handlers) {
    handlers_ = std::move(handlers);
    card_->stopAllActions();
    card_->setPosition(cardHome_);
    showNumber(number);
    showTyped({});
    shownAt_ = now();
    setVisible(true);
}

void GateOverlay::showTyped(const std::vector<int>& typed) {
    for (std::size_t i = 0; i < entry_.size(); ++i)
        entry_[i]->setText(i < typed.size() ? digitText(typed[i]) : "");
}

void GateOverlay::showWrong(const GateRules::Number& number) {
    showNumber(number);
    showTyped({});
    card_->stopAllActions();
    card_->setPosition(cardHome_);
    const float shake = kShakeWidth * card_->scaleX();
    card_->runAction(engine::sequence(engine::moveBy(0.05, {-shake, 0}), engine::moveBy(0.1, {2 * shake, 0}),
                                      engine::moveBy(0.1, {-2 * shake, 0}),
                                      engine::moveBy(0.05, {shake, 0})));
}

void GateOverlay::dismiss() {
    handlers_ = {};
    card_->stopAllActions();
    card_->setPosition(cardHome_);
    setVisible(false);
}

// Every touch while the card is up is the gate's, used or not.
bool GateOverlay::touched(const engine::Touch* touch) {
    if (!isVisible()) return false;
    if (now() < shownAt_ + kSettleSeconds) return true;
    const engine::Vec2 onCard = card_->convertToNodeSpace(touch->location());
    for (int digit = 0; digit < static_cast<int>(keys_.size()); ++digit) {
        if (!keys_[static_cast<std::size_t>(digit)]->boundingBox().containsPoint(onCard)) continue;
        pressKey(digit);
        return true;
    }
    const engine::Size card = card_->contentSize();
    const bool besideCard = !engine::Rect(0, 0, card.width, card.height).containsPoint(onCard);
    if (close_->boundingBox().containsPoint(onCard) || besideCard) {
        // A copy: giving up takes the card away, and its handlers with it.
        const auto gaveUp = handlers_.gaveUp;
        if (gaveUp) gaveUp();
    }
    return true;
}

void GateOverlay::pressKey(int digit) {
    engine::Sprite* key = keys_[static_cast<std::size_t>(digit)];
    key->stopAllActions();
    key->setScale(1);
    key->runAction(engine::sequence(engine::scaleTo(0.05, 0.9f), engine::scaleTo(0.08, 1.0f)));
    const auto keyPressed = handlers_.keyPressed;
    if (keyPressed) keyPressed(digit);
}

void GateOverlay::showNumber(const GateRules::Number& number) {
    // One line, centred: each word its own width, a comma close after all
    // but the last, as in a line of text. A line that reads from the right
    // is the same line mirrored: its first word on the right, each comma
    // to the left of the word before it.
    float width = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        words_[i]->setPicture(picture(wordStem(number[i]), *language_));
        width += words_[i]->contentSize().width;
    }
    for (engine::Sprite* comma : commas_) width += comma->contentSize().width - kCommaTuck + kSpaceAfterComma;
    const float cardWidth = card_->contentSize().width;
    float x = (cardWidth - width) / 2;
    const bool mirrored = language_->rightToLeft;
    const auto place = [&x, cardWidth, mirrored](engine::Sprite* sprite) {
        const float w = sprite->contentSize().width;
        const float middle = x + w / 2;
        sprite->setPosition({mirrored ? cardWidth - middle : middle, kWordsY});
        x += w;
    };
    for (std::size_t i = 0; i < words_.size(); ++i) {
        place(words_[i]);
        if (i < commas_.size()) {
            x -= kCommaTuck;
            place(commas_[i]);
            x += kSpaceAfterComma;
        }
    }
}

}  // namespace bridge
