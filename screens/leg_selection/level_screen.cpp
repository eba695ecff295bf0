#include "screens/leg_selection/level_screen.h"

#include <string>

#include "bridge/ads_share_bridge.h"
#include "engine/director.h"
#include "engine/transition.h"
#include "screens/common/navigation.h"
#include "screens/common/player_choices.h"
#include "screens/common/screen_factory.h"
#include "screens/common/sound_effects.h"
#include "screens/common/tailor_button.h"
#include "screens/home/hello_world.h"
#include "screens/stages/level_1.h"

using namespace engine;

namespace {

struct LegButtonPath {
    float startX, y;  // design units, outside the visible area
    double wait;      // seconds before the slide
    float targetX;    // design units
    float rock[3];    // degrees, absolute, 0.5 s each
};

// Buttons 1 and 3 come from the left, 2 and 4 from the right, and end in a
// two-by-two grid, upper row first; the rows rock in mirror image.
constexpr LegButtonPath kPaths[5] = {
    {},
    {-150, 570, 0.5, 225, {-5, 5, 0}},
    {1050, 570, 0.5, 582, {5, -5, 0}},
    {-150, 250, 0.8, 225, {5, -5, 0}},
    {1050, 250, 0.8, 582, {-5, 5, 0}},
};

}  // namespace

std::unique_ptr<LevelScreen> LevelScreen::create() { return createScreen<LevelScreen>(); }

std::unique_ptr<Scene> LevelScreen::createScene() { return createSceneOf<LevelScreen>(); }

LevelScreen::~LevelScreen() = default;

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    computeScaleRatios();
    bridge::current().showFullScreenAd();

    backgroundSprite = addSprite("backgroundSprite", "levelscreenbg.png");
    setStretch(backgroundSprite, 1);
    backgroundSprite->setPosition(visibleCentre());
    backgroundSprite->setBackdrop(true);
    headingSprite = addSprite("headingSprite", "level_text1.png");
    setStretch(headingSprite, 1);
    headingSprite->setPosition(design(353, 780));

    createLegButtons();
    slideLegButtonsIn();

    homeButton = addSprite("homeButton", "home.png");
    homeButton->setScale(uniform(0.98));
    homeButton->setPosition(design(65, 55));
    homeButton->runAction(repeatForever(sequence(uniformTo(1.0, 0.95), uniformTo(1.0, 0.98), delay(1.0))));

    tailorButton = addTailorButton(this, kTailorScaling, -100, 870);
    scheduleOnce(&LevelScreen::button_Action, 3.0f);
    registerTouchListener();
    return true;
}

void LevelScreen::createLegButtons() {
    for (int k = 1; k <= 4; ++k) {
        legButton[k] =
            addSprite("legButton[" + std::to_string(k) + "]", "levelbtton_" + std::to_string(k) + ".png");
        setStretch(legButton[k], 0.95);
    }
    for (int k = 1; k <= 4; ++k) legButton[k]->setPosition(design(kPaths[k].startX, kPaths[k].y));
    for (int k = 1; k <= 4; ++k) {
        rightMark[k] = addSprite("rightMark[" + std::to_string(k) + "]", "rightmark.png", legButton[k]);
        rightMark[k]->setPosition({173, 150});
        rightMark[k]->setOpacity(0);
    }
}

void LevelScreen::slideLegButtonsIn() {
    for (int k = 1; k <= 4; ++k) {
        const LegButtonPath& path = kPaths[k];
        legButton[k]->runAction(
            sequence(delay(path.wait), easeBackInOut(moveTo(1.0, design(path.targetX, path.y)))));
    }
}

void LevelScreen::button_Action(float) {
    for (int k = 1; k <= 4; ++k) {
        const float* rock = kPaths[k].rock;
        legButton[k]->runAction(repeatForever(
            sequence(rotateTo(0.5, rock[0]), rotateTo(0.5, rock[1]), rotateTo(0.5, rock[2]), delay(0.5))));
    }
    tailorButton->runAction(tailorPulse(this, kTailorScaling, 1, 0.88));
}

bool LevelScreen::onTouchBegan(Touch* touch, TouchEvent*) {
    if (hits(homeButton, touch)) pressNavigationButton(this, homeButton, &LevelScreen::replaceHomeScreen);
    for (int k = 1; k <= 4; ++k)
        if (hits(legButton[k], touch) && legChosen == 0) chooseLeg(k);
    if (hits(tailorButton, touch)) tapTailorButton(this);
    return true;
}

void LevelScreen::chooseLeg(int k) {
    TapSound();
    legChosen = 1;
    legButton[k]->runAction(
        sequence(stretchTo(0.2, 0.95), stretchTo(0.2, 1.0), stretchTo(0.2, 0.95), stretchTo(0.2, 1.0)));
    LegNo = k;
    rightMark[k]->setOpacity(255);
    auto particle = ParticleSystem::create("levelselectparticle.plist");
    particle->setName("selectParticle");
    particle->setPosition(legButton[k]->position());
    selectParticle = addChild(std::move(particle), 500);
    scheduleOnce(&LevelScreen::replaceScreen, 0.3f);
}

void LevelScreen::onTouchMoved(Touch*, TouchEvent*) {}

void LevelScreen::onTouchEnded(Touch*, TouchEvent*) {}

void LevelScreen::TapSound() { playSoundEffect("click.mp3"); }

void LevelScreen::replaceScreen(float) { navigateTo<Level_1>(fadeThroughBlack, 1.0); }

void LevelScreen::replaceHomeScreen(float) { navigateTo<HelloWorld>(fadeThroughBlack, 1.0); }
