// share_lock_sign.h - a padlock over the share button while sharing is
// locked, with a ring of beads for the time left.
//
// The parental gate locks sharing for a minute after three wrong answers;
// without a sign the button would only click. The sign covers the button's
// face with the gate card's padlock, ringed by twelve beads, one for every
// 5 s left: they go out one by one against the clock, the last at the top,
// so a full ring is a minute. A tap while locked rattles the padlock. No
// words: a child reads "not now", a grown-up reads how long.
//
//   engine::Sprite* sign = addShareLockSign(screen, shareButton);
//   showShareLock(sign, bridge::current().shareLockedFor());
#pragma once

#include "engine/sprite.h"

class Screen;

// Beads of the ring, and the seconds each stands for.
constexpr int kShareLockBeads = 12;
constexpr double kSecondsPerShareLockBead = 5;

// The sign as a child of the button, over its face, hidden; it is named
// "shareLock" and its beads "shareLockBead[0]" (first right of the top)
// to "shareLockBead[11]" (last, left of it).
engine::Sprite* addShareLockSign(Screen* screen, engine::Sprite* button);

// Shows the sign with bead i while more than 5·i s are left, or hides it
// when none are; says whether sharing is locked.
bool showShareLock(engine::Sprite* sign, double secondsLeft);

// The padlock rattles: a tap that the lock refused.
void rattleShareLock(engine::Sprite* sign);
