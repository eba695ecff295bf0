#include "bridge/gate_overlay.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/design_space.h"
#include "engine/director.h"
#include "engine/glyph_label.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch_dispatcher.h"

namespace bridge {

namespace {

constexpr const char* kName = "parentalGate";
constexpr int kOnTop = 1 << 20;  // above anything a screen puts in its scene
constexpr int kCancelled = -1;

// Places on the card, in its pixels from the bottom-left corner.
constexpr engine::Vec2 kQuestionAt{300, 250};
constexpr std::array<engine::Vec2, 3> kAnswersAt{{{130, 100}, {300, 100}, {470, 100}}};
constexpr engine::Vec2 kCloseAt{560, 440};
constexpr engine::Vec2 kAnswerFace{75, 58};  // the middle of an answer button's face

std::unique_ptr<engine::GlyphLabel> glyphs(std::size_t room) {
    return engine::GlyphLabel::create("gate_glyphs.png", "0123456789+=?", {64, 96}, room);
}

class GateOverlay : public engine::Layer {
public:
    static GateOverlay* in(engine::Scene* scene) {
        for (engine::Node* child : scene->children())
            if (auto* overlay = dynamic_cast<GateOverlay*>(child)) return overlay;
        auto overlay = std::make_unique<GateOverlay>();
        overlay->init();
        return scene->addChild(std::move(overlay), kOnTop);
    }

    bool init() override {
        Layer::init();
        setName(kName);
        const engine::Size visible = engine::Director::current()->visibleSize();
        const engine::Vec2 centre{visible.width / 2, visible.height / 2};

        engine::Sprite* dim = addChild(engine::Sprite::create("gate_dim.png"));
        dim->setPosition(centre);
        dim->setScale(visible.width / dim->contentSize().width, visible.height / dim->contentSize().height);

        card_ = addChild(engine::Sprite::create("gate_panel.png"));
        card_->setName("gateCard");
        card_->setPosition(centre);
        // The whole card fits whatever the screen's shape.
        card_->setScale(
            std::min(visible.width / engine::kDesignSize.width, visible.height / engine::kDesignSize.height));
        question_ = card_->addChild(glyphs(5));
        question_->setName("gateQuestion");
        question_->setPosition(kQuestionAt);
        for (std::size_t i = 0; i < answers_.size(); ++i) {
            answers_[i] = card_->addChild(engine::Sprite::create("gate_answer.png"));
            answers_[i]->setName("gateAnswer[" + std::to_string(i) + "]");
            answers_[i]->setPosition(kAnswersAt[i]);
            answerLabels_[i] = answers_[i]->addChild(glyphs(2));
            answerLabels_[i]->setPosition(kAnswerFace);
            answerLabels_[i]->setScale(0.8f);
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

    void ask(const GateQuestion& question, std::function<void(int)> answered) {
        if (answered_) answer(kCancelled);  // a question still up is given up
        question_->setText(std::to_string(question.first) + "+" + std::to_string(question.second) + "=?");
        for (std::size_t i = 0; i < answers_.size(); ++i)
            answerLabels_[i]->setText(i < question.answers.size() ? std::to_string(question.answers[i]) : "");
        answered_ = std::move(answered);
        setVisible(true);
    }

private:
    // Every touch while the card is up is the gate's.
    bool touched(const engine::Touch* touch) {
        if (!isVisible()) return false;
        const engine::Vec2 onCard = card_->convertToNodeSpace(touch->location());
        for (std::size_t i = 0; i < answers_.size(); ++i)
            if (answers_[i]->boundingBox().containsPoint(onCard)) answer(static_cast<int>(i));
        if (!isVisible()) return true;
        const engine::Size card = card_->contentSize();
        const bool onTheCard = engine::Rect(0, 0, card.width, card.height).containsPoint(onCard);
        if (close_->boundingBox().containsPoint(onCard) || !onTheCard) answer(kCancelled);
        return true;
    }

    void answer(int chosen) {
        setVisible(false);
        auto answered = std::move(answered_);
        answered_ = nullptr;
        answered(chosen);
    }

    engine::Sprite* card_ = nullptr;
    engine::GlyphLabel* question_ = nullptr;
    std::array<engine::Sprite*, 3> answers_{};
    std::array<engine::GlyphLabel*, 3> answerLabels_{};
    engine::Sprite* close_ = nullptr;
    std::function<void(int)> answered_;
};

}  // namespace

void askOnScreen(const GateQuestion& question, std::function<void(int chosen)> answered) {
    engine::Director* director = engine::Director::current();
    engine::Scene* scene = director ? director->runningScene() : nullptr;
    if (!scene) {
        answered(kCancelled);
        return;
    }
    GateOverlay::in(scene)->ask(question, std::move(answered));
}

}  // namespace bridge
