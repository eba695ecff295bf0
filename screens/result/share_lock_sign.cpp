#include "screens/result/share_lock_sign.h"

#include <cmath>
#include <string>

#include "engine/actions.h"
#include "screens/common/screen.h"

using namespace engine;

namespace {

// In the pixels of share_lock.png (y up), drawn the size of share.png and
// over it: the face's centre, and the ring's radius, inside the face's rim.
constexpr Vec2 kFaceCentre{55, 58};
constexpr float kRingRadius = 38;
constexpr float kRattleDegrees = 14;

}  // namespace

Sprite* addShareLockSign(Screen* screen, Sprite* button) {
    Sprite* sign = screen->addSprite("shareLock", "share_lock.png", button);
    const Size buttonSize = button->contentSize();
    sign->setPosition({buttonSize.width / 2, buttonSize.height / 2});
    for (int i = 0; i < kShareLockBeads; ++i) {
        // Each bead in the middle of its twelfth of the round, clockwise from the top.
        const double angle = (i + 0.5) * 2 * M_PI / kShareLockBeads;
        Sprite* bead =
            screen->addSprite("shareLockBead[" + std::to_string(i) + "]", "share_lock_bead.png", sign);
        bead->setPosition({kFaceCentre.x + kRingRadius * static_cast<float>(std::sin(angle)),
                           kFaceCentre.y + kRingRadius * static_cast<float>(std::cos(angle))});
    }
    sign->setVisible(false);
    return sign;
}

bool showShareLock(Sprite* sign, double secondsLeft) {
    const bool locked = secondsLeft > 0;
    sign->setVisible(locked);
    int i = 0;
    for (Node* bead : sign->children()) bead->setVisible(secondsLeft > kSecondsPerShareLockBead * i++);
    return locked;
}

void rattleShareLock(Sprite* sign) {
    sign->stopAllActions();
    sign->setRotation(0);
    sign->runAction(sequence(rotateTo(0.05, -kRattleDegrees), rotateTo(0.1, kRattleDegrees),
                             rotateTo(0.1, -kRattleDegrees), rotateTo(0.05, 0)));
}
