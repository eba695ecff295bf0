#include "screens/common/tailor_button.h"

engine::Sprite* addTailorButton(Screen* screen, TailorScaling scaling, float x, float y) {
    engine::Sprite* sprite = screen->addSprite("tailorButton", "game_tailor.png");
    const engine::Vec2 base = tailorBase(screen, scaling);
    sprite->setScale(base.x, base.y);
    sprite->setPosition(screen->design(x, y));
    return sprite;
}

engine::Vec2 tailorBase(const Screen* screen, TailorScaling scaling) {
    if (scaling == TailorScaling::Uniform) return screen->uniformBase();
    return {screen->meanRatio(), 1};
}

engine::ActionPtr tailorPulse(const Screen* screen, TailorScaling scaling, double high, double low) {
    return Screen::pulse(high, low, tailorBase(screen, scaling));
}
