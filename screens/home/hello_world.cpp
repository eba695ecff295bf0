#include "screens/home/hello_world.h"

#include "bridge/ads_share_bridge.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/transition.h"
#include "screens/common/navigation.h"
#include "screens/common/player_choices.h"
#include "screens/common/screen_factory.h"
#include "screens/common/sound_effects.h"
#include "screens/common/tailor_button.h"
#include "screens/leg_selection/level_screen.h"

using namespace engine;

std::unique_ptr<HelloWorld> HelloWorld::create() { return createScreen<HelloWorld>(); }

std::unique_ptr<Scene> HelloWorld::createScene() { return createSceneOf<HelloWorld>(); }

HelloWorld::~HelloWorld() = default;

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    bridge::current().showBanner(1);
    KeyValueStore& store = Director::current()->store();
    store.setInteger("LevelNo", 1);
    store.flush();
    computeScaleRatios();
    log("%d", LegNo);
    createTitleAndButtons();
    playButton->runAction(repeatForever(sequence(delay(2.0), rotateBy(0.5, -5), rotateBy(0.5, 5))));
    scheduleOnce(&HelloWorld::button_Action, 2.6f);
    createParkedSprites();
    registerTouchListener();
    return true;
}

void HelloWorld::createTitleAndButtons() {
    backgroundSprite = addSprite("backgroundSprite", "mainscreen_bg.png");
    setStretch(backgroundSprite, 1);
    backgroundSprite->setPosition(visibleCentre());
    backgroundSprite->setBackdrop(true);

    characterSprite = addSprite("characterSprite", "mainscreen_char.png");
    setStretch(characterSprite, 1);
    characterSprite->setPosition(visibleCentre());

    // Made at scale 0, so the first step of its pulse grows it in.
    moreButton = addSprite("moreButton", "mainscreen_more.png");
    moreButton->setScale(uniform(0));
    moreButton->setPosition(buttonPlace(moreButton, 70, 72, 1.2));
    moreButton->runAction(pulse(1.2, 0.95));

    soundButton = addSprite("soundButton", MUSIC == 1 ? "mainscreen_sound.png" : "mainscreen_mute.png");
    soundButton->setScale(uniform(1.1));
    soundButton->setPosition(buttonPlace(soundButton, 702, 72, 1.1));

    playButton = addSprite("playButton", "mainscreen_play.png");
    playButton->setScale(uniform(1.2));
    playButton->setPosition(design(631, 559));

    // The title drops from above the top edge, overshoots and settles.
    titleSprite = addSprite("titleSprite", "mainscreen_name.png");
    setStretch(titleSprite, 1);
    titleSprite->setPosition(design(300, 1300));
    titleSprite->runAction(
        sequence(easeBackOut(moveTo(0.7, design(300, 650))), moveTo(0.2, design(300, 730))));

    // Its two children slide in from outside the title once it is in place.
    injectionSprite = addSprite("injectionSprite", "mainscreen_injection.png", titleSprite);
    injectionSprite->setPosition({-1155, 111});
    injectionSprite->runAction(sequence(delay(1.5), easeBackOut(moveTo(0.7, {75, 111}))));

    imageSprite = addSprite("imageSprite", "mainscreen_image.png", titleSprite);
    imageSprite->setPosition({1467, 234});
    imageSprite->runAction(sequence(delay(1.5), easeBackOut(moveTo(1.0, {487, 234}))));
}

void HelloWorld::createParkedSprites() {
    closedEyeSprite = addSprite("closedEyeSprite", "mainscreen_close_eye.png");
    setStretch(closedEyeSprite, 1);
    closedEyeSprite->setPosition(design(11111384, 512));
    closedEyeSprite->runAction(hide());

    lipsSpriteA = addSprite("lipsSpriteA", "mainscreen_lips_1.png");
    setStretch(lipsSpriteA, 1);
    lipsSpriteA->setPosition(design(1111384, 512));

    tailorButton = addTailorButton(this, kTailorScaling, 1100, 797);

    lipsSpriteB = addSprite("lipsSpriteB", "mainscreen_lips_1.png");
    setStretch(lipsSpriteB, 1);
    lipsSpriteB->setPosition(design(580, 348));
    lipsSpriteB->setOpacity(0);
}

void HelloWorld::button_Action(float) {
    titleSprite->runAction(repeatForever(sequence(stretchTo(1.0, 1.0), stretchTo(1.0, 0.95))));
    closedEyeSprite->runAction(repeatForever(sequence(show(), delay(0.9), hide(), delay(1.0))));
    tailorButton->runAction(tailorPulse(this, kTailorScaling, 1.2, 0.95));
}

bool HelloWorld::onTouchBegan(Touch* touch, TouchEvent*) {
    if (hits(moreButton, touch)) {
        TapSound();
        moreButton->runAction(rotateBy(1.0, 360));
        bridge::current().hideBanner();
    }
    if (hits(tailorButton, touch)) tapTailorButton(this);
    if (hits(soundButton, touch)) toggleSound();
    if (hits(playButton, touch)) pressPlay();
    return true;
}

void HelloWorld::toggleSound() {
    soundButton->runAction(sequence(uniformTo(0.2, 0.8), uniformTo(0.2, 1.1)));
    TapSound();  // still under the old MUSIC: muting clicks, unmuting does not
    AudioEngine& audio = Director::current()->audio();
    if (MUSIC == 1) {
        audio.setBackgroundMusicVolume(0.0f);
        soundButton->setPicture("mainscreen_mute.png");
        MUSIC = 0;
    } else {
        audio.setBackgroundMusicVolume(0.2f);
        soundButton->setPicture("mainscreen_sound.png");
        MUSIC = 1;
    }
}

void HelloWorld::pressPlay() {
    TapSound();
    playButton->runAction(sequence(rotateTo(0.2, -10), rotateTo(0.2, 10), rotateTo(0.2, 0)));
    playSoundEffect("Button1.mp3");
    scheduleOnce(&HelloWorld::replaceScreen, 0.6f);
}

void HelloWorld::onTouchMoved(Touch* touch, TouchEvent*) { logTouchPoint(touch); }

void HelloWorld::onTouchEnded(Touch*, TouchEvent*) {}

void HelloWorld::TapSound() { playSoundEffect("Button.m4a"); }

void HelloWorld::replaceScreen(float) { navigateTo<LevelScreen>(fadeThroughBlack, 1.0); }
