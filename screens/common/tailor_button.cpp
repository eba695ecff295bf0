#include "screens/common/tailor_button.h"

engine::Sprite* addTailorButton(Screen* screen, TailorScaling scaling, float x, float y) {
    engine::Sprite* sprite = screen->addSprite("tailorButton", "game_tailor.png");
    if (scaling == TailorScaling::Uniform)
        sprite->setScale(screen->uniform(1));
    else
        sprite->setScaleX(screen->meanRatio());
    sprite->setPosition(screen->design(x, y));
    return sprite;
}
