#include "screens/stages/level_1.h"

#include "engine/director.h"
#include "engine/transition.h"
#include "screens/common/player_choices.h"
#include "screens/common/screen_factory.h"
#include "screens/leg_selection/level_screen.h"
#include "screens/stages/level_2.h"
#include "screens/stages/stage_frame.h"

using namespace engine;

using stage::level1::kCompletion;
using stage::level1::kSpots;
using stage::level1::kTargets;
using stage::level1::kTools;

std::unique_ptr<Level_1> Level_1::create() { return createScreen<Level_1>(); }

std::unique_ptr<Scene> Level_1::createScene() { return createSceneOf<Level_1>(); }

Level_1::~Level_1() = default;

bool Level_1::init() {
    if (!Layer::init()) return false;
    computeScaleRatios();

    stage::addBackground(this);
    stage::addLeg(this, LegNo, true);
    stage::addDustSpots(this, kSpots);
    addSpotTargets();
    stage::addDustLayer(this, true);
    stage::addLevelAndNextButtons(this);
    tailorButton = addTailorButton(this, kTailorScaling, -100, 870);
    stage::addTipProbe(this, 0);
    stage::addTrays(this, kTools);
    addToolsInUse();
    stage::addToolCompleteParticle(this);
    stage::addHint(this);

    scheduleOnce(&Level_1::button_Action, 3.0f);
    scheduleOnce(&Level_1::panel_ToolAction, 2.0f);
    scheduleOnce(&Level_1::ToolEnabled, 7.2f);
    registerTouchListener();
    return true;
}

void Level_1::addSpotTargets() {
    for (int n = 1; n <= 7; ++n) {
        spotTarget[n] = addSprite(stage::numbered("spotTarget", n), "level.png", nullptr, 5);
        spotTarget[n]->setPosition(design(kTargets[n].x, kTargets[n].y));
        spotTarget[n]->setScale(uniform(0.2));
        spotTarget[n]->setOpacity(0);
    }
}

void Level_1::addToolsInUse() {
    const struct {
        Sprite** member;
        const char* name;
        const char* picture;
        int z;
        Vec2 at;
    } pictures[] = {
        {&useInjection1, "useInjection1", "usetool1_1.png", 7, {718, 139}},
        {&useInjection2, "useInjection2", "usetool1_2.png", 6, {713, 156}},
        {&useIce1, "useIce1", "usetool2_1.png", 7, {363, 684}},
        {&useIce2, "useIce2", "usetool2_2.png", 6, {630, 485}},
    };
    for (const auto& p : pictures) {
        *p.member = addSprite(p.name, p.picture, nullptr, p.z);
        (*p.member)->setPosition(design(p.at.x, p.at.y));
        setStretch(*p.member, 1);
        (*p.member)->setVisible(false);
    }
    // Waits below the screen; it hangs from the finger by its handle.
    useShower = addSprite("useShower", "usetool5_shower.png", nullptr, 6);
    useShower->setPosition(design(361, -700));
    setStretch(useShower, 1);
    useShower->setAnchorPoint({0.5f, 0.9f});
    auto water = ParticleSystem::create("flame.plist");
    water->setName("flameParticle");
    water->setPosition({14, 1303});
    flameParticle = useShower->addChild(std::move(water), -1);
}

void Level_1::button_Action(float) { stage::pulseTailorButton(this); }

void Level_1::panel_ToolAction(float) { stage::paradeTrays(this, kTools); }

void Level_1::ToolEnabled(float) { stage::enableNextTool(this); }

void Level_1::completesound(float) { playSoundEffect("magic-chime.mp3"); }

void Level_1::levelcomplete(float) { stage::celebrate(this); }

bool Level_1::onTouchBegan(Touch* touch, TouchEvent*) {
    stage::touchStageButtons(this, touch);
    stage::pickEnabledTool(this, touch, kTools);
    rubClock.touchBegan();
    return true;
}

void Level_1::onTouchMoved(Touch* touch, TouchEvent*) {
    logTouchPoint(touch);
    const int rubbed = rubClock.framesOfMove(Director::current()->time());
    if (toolDrag[1]) moveInjection(touch);
    if (toolDrag[2]) moveIce(touch);
    if (toolDrag[3]) moveCotton(touch, rubbed);
    if (toolDrag[4]) movePlucker(touch, rubbed);
    if (toolDrag[5]) moveShower(touch, rubbed);
}

// The injection: one touch on spot 1 is enough.
void Level_1::moveInjection(const Touch* touch) {
    const stage::Tool& injection = kTools[1];
    const int n = injection.treats[0].spot;
    stage::dragTool(this, 1, touch, kTools);
    if (!stage::probeHits(this, spotTarget[n])) return;
    toolDrag[1] = false;
    hintSprite->setVisible(false);
    toolNo = -1;
    stage::park(this, spotTarget[n]);
    useInjection1->setVisible(true);
    useInjection2->setVisible(true);
    playSoundEffect("bandaid add.mp3");
    legDust[n]->runAction(fadeOut(1.6));
    toolSprite[1]->setVisible(false);
    useInjection2->runAction(sequence(moveTo(1.3, design(728, 110)), delay(0.2), hide()));
    useInjection1->runAction(sequence(delay(1.5), hide()));
    toolSprite[1]->runAction(sequence(delay(1.5), rotateTo(0, injection.restingAngle), show(),
                                      easeBackOut(moveTo(0.5, injection.home))));
    scheduleOnce(&Level_1::completesound, 1.5f);
    stage::burstAfter(this, 1.5, injection.treats[0].burst);
    stage::handOver(this, 1, injection.handOver);
}

// The ice pack: one touch per spot; both spots can go in one move.
void Level_1::moveIce(const Touch* touch) {
    stage::dragTool(this, 2, touch, kTools);
    const stage::Treated& first = kTools[2].treats[0];
    const stage::Treated& second = kTools[2].treats[1];
    if (stage::probeHits(this, spotTarget[first.spot])) iceSpot(first, useIce1);
    if (stage::probeHits(this, spotTarget[second.spot])) iceSpot(second, useIce2);
    if (iceCount != kTools[2].spotCount()) return;
    iceCount = 0;
    stage::handOver(this, 2, kTools[2].handOver);
}

void Level_1::iceSpot(const stage::Treated& treated, Sprite* icePack) {
    const int n = treated.spot;
    toolDrag[2] = false;
    hintSprite->setVisible(false);
    ++iceCount;
    playSoundEffect("bandaid add.mp3");
    stage::park(this, spotTarget[n]);
    icePack->setVisible(true);
    legDust[n]->runAction(fadeOut(1.6));
    toolSprite[2]->setVisible(false);
    scheduleOnce(&Level_1::completesound, 1.6f);
    icePack->runAction(sequence(delay(1.5), hide()));
    toolSprite[2]->runAction(sequence(delay(1.5), show(), easeBackOut(moveTo(0.5, kTools[2].home))));
    stage::burstAfter(this, 1.6, treated.burst);
}

// The cotton rubs spot 4 away at its opacity step a frame, to its floor.
void Level_1::moveCotton(const Touch* touch, int rubbedFrames) {
    const stage::Tool& cotton = kTools[3];
    const int n = cotton.treats[0].spot;
    stage::dragTool(this, 3, touch, kTools);
    if (!stage::probeHits(this, spotTarget[n])) return;
    hintSprite->setVisible(false);
    startLoopSound(cotton.loopSound);
    if (!stage::rubFinishes(legDust[n], cotton, rubbedFrames)) return;
    toolNo = -3;
    toolDrag[3] = false;
    stopLoopSound();
    stage::park(this, spotTarget[n]);
    stage::burstNow(this, cotton.treats[0].burst);
    scheduleOnce(&Level_1::completesound, 0.1f);
    toolSprite[3]->runAction(
        sequence(rotateTo(0, cotton.restingAngle), show(), easeBackOut(moveTo(0.5, cotton.home))));
    stage::handOver(this, 3, cotton.handOver);
}

// The plucker wears spot 5 down at its opacity step a frame and pulls it
// out once it is down to its floor: it leaves the leg still partly there.
void Level_1::movePlucker(const Touch* touch, int rubbedFrames) {
    const stage::Tool& plucker = kTools[4];
    const int n = plucker.treats[0].spot;
    stage::dragTool(this, 4, touch, kTools);
    if (!stage::probeHits(this, spotTarget[n])) return;
    hintSprite->setVisible(false);
    if (!stage::rubFinishes(legDust[n], plucker, rubbedFrames)) return;
    toolNo = -4;
    toolDrag[4] = false;
    stage::park(this, spotTarget[n]);
    legDust[n]->runAction(easeBackOut(moveTo(1.5, {615, -50})));
    scheduleOnce(&Level_1::completesound, 0.1f);
    stage::burstNow(this, plucker.treats[0].burst);
    toolSprite[4]->runAction(
        sequence(delay(0.3), rotateTo(0, plucker.restingAngle), easeBackOut(moveTo(0.5, plucker.home))));
    stage::handOver(this, 4, plucker.handOver);
}

// The shower hangs from the finger and washes spots 6 and 7 at its opacity
// step a frame each; its spray sounds from the first move, at a fifth of
// the volume.
void Level_1::moveShower(const Touch* touch, int rubbedFrames) {
    const stage::Tool& shower = kTools[5];
    stage::placeProbe(this, touch, shower.probeOffset);
    toolSprite[5]->setVisible(false);
    useShower->setPosition(touch->location());
    if (MUSIC == 1 && loopSoundOn == 0) {
        startLoopSound(shower.loopSound);
        Director::current()->audio().setEffectsVolume(0.2f);
    }
    for (int i = 0; i < shower.spotCount(); ++i)
        if (stage::probeHits(this, spotTarget[shower.treats[i].spot]))
            showerSpot(shower.treats[i], rubbedFrames);
    if (showerCount == shower.spotCount()) completeStage();
}

void Level_1::showerSpot(const stage::Treated& treated, int rubbedFrames) {
    const int n = treated.spot;
    hintSprite->setVisible(false);
    if (!stage::rubFinishes(legDust[n], kTools[5], rubbedFrames)) return;
    toolDrag[5] = false;
    toolSprite[5]->setVisible(true);
    stage::park(this, useShower);
    toolSprite[5]->runAction(easeBackOut(moveTo(0.5, kTools[5].home)));
    stage::park(this, spotTarget[n]);
    ++showerCount;
    legDust[n]->setPosition(stage::kParked);
    stage::burstNow(this, treated.burst);
    scheduleOnce(&Level_1::completesound, 0.1f);
    stopLoopSound();
}

void Level_1::completeStage() {
    showerCount = 0;
    toolNo = stage::kCompleteStage;
    toolDrag[5] = false;
    stage::park(this, useShower);
    toolSprite[5]->setVisible(true);
    toolSprite[5]->runAction(easeBackOut(moveTo(0.5, kTools[5].home)));
    stage::completeStage(this, 5, kTools[5].handOver, kCompletion.nextButton, kCompletion.celebration);
}

void Level_1::onTouchEnded(Touch*, TouchEvent*) {
    for (int k = 1; k <= stage::level1::kToolCount; ++k) {
        if (!toolDrag[k]) continue;
        toolDrag[k] = false;
        hintSprite->setVisible(false);
        if (kTools[k].loopSound) stopLoopSound();
        if (kTools[k].hidesWhileHeld) {
            toolSprite[k]->setVisible(true);
            stage::park(this, useShower);
        }
        stage::sendToolHome(this, k, kTools);
    }
}

// Starts a tool's looping sound once, when sounds are on.
void Level_1::startLoopSound(const char* file) {
    if (MUSIC != 1 || loopSoundOn != 0) return;
    loopSoundOn = 1;
    loopSoundId = playSoundEffect(file, true);
}

// Stops the looping sound if one plays; the shower's spray had turned the
// effects down, so they go back to full.
void Level_1::stopLoopSound() {
    if (loopSoundOn != 1) return;
    loopSoundOn = 0;
    AudioEngine& audio = Director::current()->audio();
    audio.stopEffect(loopSoundId);
    if (audio.effectsVolume() != 1.0f) audio.setEffectsVolume(1.0f);
}

void Level_1::TapSound() { playSoundEffect("click.mp3"); }

// Leaving while a finger still rubs or showers: the loop must not play on
// into the next screen.
void Level_1::replaceScreen(float) {
    stopLoopSound();
    navigateTo<Level_2>(moveInFromBottom, 1.0);
}

void Level_1::replaceLevelScreen(float) {
    stopLoopSound();
    navigateTo<LevelScreen>(fadeThroughBlack, 1.0);
}
