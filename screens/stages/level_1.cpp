#include "screens/stages/level_1.h"

#include "engine/director.h"
#include "engine/transition.h"
#include "screens/common/player_choices.h"
#include "screens/common/screen_factory.h"
#include "screens/leg_selection/level_screen.h"
#include "screens/stages/level_2.h"
#include "screens/stages/stage_frame.h"

using namespace engine;

using namespace stage::level1;  // the stage's table: its tools by name, its spots and targets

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
    stage::scheduleParade(this, kTools);
    registerTouchListener();
    return true;
}

void Level_1::addSpotTargets() {
    for (int n = 1; n <= kTargetCount; ++n) {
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
    if (toolDrag[kInjection]) moveInjection(touch);
    if (toolDrag[kIce]) moveIce(touch);
    if (toolDrag[kCotton]) moveCotton(touch, rubbed);
    if (toolDrag[kPlucker]) movePlucker(touch, rubbed);
    if (toolDrag[kShower]) moveShower(touch, rubbed);
}

// The injection: one touch on spot 1 is enough.
void Level_1::moveInjection(const Touch* touch) {
    const stage::Tool& injection = kTools[kInjection];
    const int n = injection.treats[0].spot;
    stage::dragTool(this, kInjection, touch, kTools);
    if (!stage::probeHits(this, spotTarget[n])) return;
    toolDrag[kInjection] = false;
    hintSprite->setVisible(false);
    toolNo = -kInjection;
    stage::park(this, spotTarget[n]);
    useInjection1->setVisible(true);
    useInjection2->setVisible(true);
    playSoundEffect("bandaid add.mp3");
    legDust[n]->runAction(fadeOut(1.6));
    toolSprite[kInjection]->setVisible(false);
    useInjection2->runAction(sequence(moveTo(1.3, design(728, 110)), delay(0.2), hide()));
    useInjection1->runAction(sequence(delay(1.5), hide()));
    toolSprite[kInjection]->runAction(sequence(delay(1.5), rotateTo(0, injection.restingAngle), show(),
                                               easeBackOut(moveTo(0.5, injection.home))));
    scheduleOnce(&Level_1::completesound, 1.5f);
    stage::burstAfter(this, 1.5, injection.treats[0].burst);
    stage::finishTool(this, kInjection, kTools, kCompletion);
}

// The ice pack: one touch per spot; both spots can go in one move.
void Level_1::moveIce(const Touch* touch) {
    const stage::Tool& ice = kTools[kIce];
    stage::dragTool(this, kIce, touch, kTools);
    const stage::Treated& first = ice.treats[0];
    const stage::Treated& second = ice.treats[1];
    if (stage::probeHits(this, spotTarget[first.spot])) iceSpot(first, useIce1);
    if (stage::probeHits(this, spotTarget[second.spot])) iceSpot(second, useIce2);
    if (iceCount != ice.spotCount()) return;
    iceCount = 0;
    stage::finishTool(this, kIce, kTools, kCompletion);
}

void Level_1::iceSpot(const stage::Treated& treated, Sprite* icePack) {
    const int n = treated.spot;
    toolDrag[kIce] = false;
    hintSprite->setVisible(false);
    ++iceCount;
    playSoundEffect("bandaid add.mp3");
    stage::park(this, spotTarget[n]);
    icePack->setVisible(true);
    legDust[n]->runAction(fadeOut(1.6));
    toolSprite[kIce]->setVisible(false);
    scheduleOnce(&Level_1::completesound, 1.6f);
    icePack->runAction(sequence(delay(1.5), hide()));
    toolSprite[kIce]->runAction(sequence(delay(1.5), show(), easeBackOut(moveTo(0.5, kTools[kIce].home))));
    stage::burstAfter(this, 1.6, treated.burst);
}

// The cotton rubs spot 4 away at its opacity step a frame, to its floor.
void Level_1::moveCotton(const Touch* touch, int rubbedFrames) {
    const stage::Tool& cotton = kTools[kCotton];
    const int n = cotton.treats[0].spot;
    stage::dragTool(this, kCotton, touch, kTools);
    if (!stage::probeHits(this, spotTarget[n])) return;
    hintSprite->setVisible(false);
    startLoopSound(cotton.loopSound);
    if (!stage::rubFinishes(legDust[n], cotton, rubbedFrames)) return;
    toolNo = -kCotton;
    toolDrag[kCotton] = false;
    stopLoopSound();
    stage::park(this, spotTarget[n]);
    stage::burstNow(this, cotton.treats[0].burst);
    scheduleOnce(&Level_1::completesound, 0.1f);
    toolSprite[kCotton]->runAction(
        sequence(rotateTo(0, cotton.restingAngle), show(), easeBackOut(moveTo(0.5, cotton.home))));
    stage::finishTool(this, kCotton, kTools, kCompletion);
}

// The plucker wears spot 5 down at its opacity step a frame and pulls it
// out once it is down to its floor: it leaves the leg still partly there.
void Level_1::movePlucker(const Touch* touch, int rubbedFrames) {
    const stage::Tool& plucker = kTools[kPlucker];
    const int n = plucker.treats[0].spot;
    stage::dragTool(this, kPlucker, touch, kTools);
    if (!stage::probeHits(this, spotTarget[n])) return;
    hintSprite->setVisible(false);
    if (!stage::rubFinishes(legDust[n], plucker, rubbedFrames)) return;
    toolNo = -kPlucker;
    toolDrag[kPlucker] = false;
    stage::park(this, spotTarget[n]);
    legDust[n]->runAction(easeBackOut(moveTo(1.5, {615, -50})));
    scheduleOnce(&Level_1::completesound, 0.1f);
    stage::burstNow(this, plucker.treats[0].burst);
    toolSprite[kPlucker]->runAction(
        sequence(delay(0.3), rotateTo(0, plucker.restingAngle), easeBackOut(moveTo(0.5, plucker.home))));
    stage::finishTool(this, kPlucker, kTools, kCompletion);
}

// The shower hangs from the finger and washes spots 6 and 7 at its opacity
// step a frame each; its spray sounds from the first move, at a fifth of
// the volume.
void Level_1::moveShower(const Touch* touch, int rubbedFrames) {
    const stage::Tool& shower = kTools[kShower];
    stage::placeProbe(this, touch, shower.probeOffset);
    toolSprite[kShower]->setVisible(false);
    useShower->setPosition(touch->location());
    if (MUSIC == 1 && loopSoundOn == 0) {
        startLoopSound(shower.loopSound);
        Director::current()->audio().setEffectsVolume(0.2f);
    }
    for (int i = 0; i < shower.spotCount(); ++i)
        if (stage::probeHits(this, spotTarget[shower.treats[i].spot]))
            showerSpot(shower.treats[i], rubbedFrames);
    if (showerCount != shower.spotCount()) return;
    showerCount = 0;
    stage::finishTool(this, kShower, kTools, kCompletion);
}

void Level_1::showerSpot(const stage::Treated& treated, int rubbedFrames) {
    const int n = treated.spot;
    hintSprite->setVisible(false);
    if (!stage::rubFinishes(legDust[n], kTools[kShower], rubbedFrames)) return;
    toolDrag[kShower] = false;
    toolSprite[kShower]->setVisible(true);
    stage::park(this, useShower);
    toolSprite[kShower]->runAction(easeBackOut(moveTo(0.5, kTools[kShower].home)));
    stage::park(this, spotTarget[n]);
    ++showerCount;
    legDust[n]->setPosition(stage::kParked);
    stage::burstNow(this, treated.burst);
    scheduleOnce(&Level_1::completesound, 0.1f);
    stopLoopSound();
}

void Level_1::onTouchEnded(Touch*, TouchEvent*) {
    for (int k = 1; k <= kToolCount; ++k) {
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
