#include "screens/result/show_screen.h"

#include "bridge/ads_share_bridge.h"
#include "engine/director.h"
#include "engine/transition.h"
#include "screens/common/navigation.h"
#include "screens/common/player_choices.h"
#include "screens/common/screen_factory.h"
#include "screens/common/sound_effects.h"
#include "screens/common/store_link.h"
#include "screens/common/tailor_button.h"
#include "screens/home/hello_world.h"
#include "screens/leg_selection/level_screen.h"
#include "screens/result/share_lock_sign.h"
#include "screens/stages/stage_frame.h"

using namespace engine;

namespace {
// How often the screen asks whether sharing is locked. The lock begins with
// the gate's third wrong answer, a touch the screen never hears, so it asks
// again and again; at this pace the padlock follows the card, and the ring
// the clock, within a tenth of a second.
constexpr double kLockLookSeconds = 0.1;
}  // namespace

std::unique_ptr<ShowScreen> ShowScreen::create() { return createScreen<ShowScreen>(); }

std::unique_ptr<Scene> ShowScreen::createScene() { return createSceneOf<ShowScreen>(); }

ShowScreen::~ShowScreen() = default;

bool ShowScreen::init() {
    if (!Layer::init()) return false;
    computeScaleRatios();

    backgroundSprite = addSprite("backgroundSprite", "playAreabg.png");
    backgroundSprite->setPosition(visibleCentre());
    setStretch(backgroundSprite, 1);
    backgroundSprite->setBackdrop(true);
    legSprite = addSprite("legSprite", stage::legPicture(LegNo));
    legSprite->setPosition(visibleCentre());
    setStretch(legSprite, 1);

    // The level and share buttons pulse in opposite phase.
    levelButton = addSprite("levelButton", "level.png");
    levelButton->setPosition(buttonPlace(levelButton, 705, 855, 1));
    levelButton->setScale(uniform(1));
    levelButton->runAction(repeatForever(sequence(uniformTo(0.8, 0.95), uniformTo(0.8, 1))));
    shareButton = addSprite("shareButton", "share.png");
    shareButton->setPosition(buttonPlace(shareButton, 705, 735, 1));
    shareButton->setScale(uniform(1));
    shareButton->runAction(repeatForever(sequence(uniformTo(0.8, 1), uniformTo(0.8, 0.95))));
    shareLock = addShareLockSign(this, shareButton);
    refreshShareLock();
    runAction(repeatForever(sequence(delay(kLockLookSeconds), callback([this] { refreshShareLock(); }))));

    tailorButton = addTailorButton(this, kTailorScaling, -100, -870);

    homeButton = addSprite("homeButton", "home.png");
    homeButton->setPosition(design(65, 55));
    homeButton->setScale(uniform(0.98));
    homeButton->runAction(repeatForever(sequence(uniformTo(1.0, 0.95), uniformTo(1.0, 0.98), delay(1.0))));

    scheduleOnce(&ShowScreen::button_Action, 3.0f);
    registerTouchListener();
    return true;
}

void ShowScreen::button_Action(float) { tailorButton->runAction(tailorPulse(this, kTailorScaling, 1, 0.88)); }

bool ShowScreen::onTouchBegan(Touch* touch, TouchEvent*) {
    if (hits(homeButton, touch)) pressNavigationButton(this, homeButton, &ShowScreen::replaceHomeScreen);
    if (hits(levelButton, touch)) pressNavigationButton(this, levelButton, &ShowScreen::replaceScreen);
    if (hits(shareButton, touch)) share();
    if (hits(tailorButton, touch)) tapTailorButton(this);
    return true;
}

// Every tap shares again: there is no guard and nothing comes back, but a
// share that the lock refused rattles the padlock.
void ShowScreen::share() {
    TapSound();
    bridge::current().share("Pedimora", storePageLink(), "", "", "poster.png");
    shareButton->runAction(pressAnimation());
    if (refreshShareLock()) rattleShareLock(shareLock);
}

bool ShowScreen::refreshShareLock() { return showShareLock(shareLock, bridge::current().shareLockedFor()); }

void ShowScreen::onTouchMoved(Touch*, TouchEvent*) {}

void ShowScreen::onTouchEnded(Touch*, TouchEvent*) {}

void ShowScreen::TapSound() { playSoundEffect("click.mp3"); }

void ShowScreen::replaceScreen(float) { navigateTo<LevelScreen>(fadeThroughBlack, 1.0); }

void ShowScreen::replaceHomeScreen(float) { navigateTo<HelloWorld>(fadeThroughBlack, 1.0); }
