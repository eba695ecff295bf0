#include "screens/stages/level_1.h"

#include "engine/director.h"
#include "engine/transition.h"
#include "screens/common/player_choices.h"
#include "screens/common/screen_factory.h"
#include "screens/leg_selection/level_screen.h"
#include "screens/stages/level_2.h"
#include "screens/stages/stage_frame.h"

using namespace engine;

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
    tailorButton = addTailorButton(this, TailorScaling::Uniform, -100, 870);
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
    return true;
}

void Level_1::onTouchMoved(Touch* touch, TouchEvent*) {
    logTouchPoint(touch);
    if (toolDrag[1]) moveInjection(touch);
    if (toolDrag[2]) moveIce(touch);
    if (toolDrag[3]) moveCotton(touch);
    if (toolDrag[4]) movePlucker(touch);
    if (toolDrag[5]) moveShower(touch);
}

// The injection: one touch on spot 1 is enough.
void Level_1::moveInjection(const Touch* touch) {
    stage::dragTool(this, 1, touch, kTools);
    if (!stage::probeHits(this, spotTarget[1])) return;
    toolDrag[1] = false;
    hintSprite->setVisible(false);
    toolNo = -1;
    stage::park(this, spotTarget[1]);
    useInjection1->setVisible(true);
    useInjection2->setVisible(true);
    playSoundEffect("bandaid add.mp3");
    legDust[1]->runAction(fadeOut(1.6));
    toolSprite[1]->setVisible(false);
    useInjection2->runAction(sequence(moveTo(1.3, design(728, 110)), delay(0.2), hide()));
    useInjection1->runAction(sequence(delay(1.5), hide()));
    toolSprite[1]->runAction(sequence(delay(1.5), rotateTo(0, kTools[1].restingAngle), show(),
                                      easeBackOut(moveTo(0.5, kTools[1].home))));
    scheduleOnce(&Level_1::completesound, 1.5f);
    stage::burstAfter(this, 1.5, {661, 247});
    stage::handOver(this, 1, 2.0);
}

// The ice pack: one touch per spot; both spots can go in one move.
void Level_1::moveIce(const Touch* touch) {
    stage::dragTool(this, 2, touch, kTools);
    if (stage::probeHits(this, spotTarget[2])) iceSpot(2, useIce1, {375, 708});
    if (stage::probeHits(this, spotTarget[3])) iceSpot(3, useIce2, {632, 510});
    if (iceCount != 2) return;
    iceCount = 0;
    stage::handOver(this, 2, 2.0);
}

void Level_1::iceSpot(int n, Sprite* icePack, Vec2 burst) {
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
    stage::burstAfter(this, 1.6, burst);
}

// The cotton rubs spot 4 away, 5 opacity a move; the 52nd move from full
// finishes it.
void Level_1::moveCotton(const Touch* touch) {
    stage::dragTool(this, 3, touch, kTools);
    if (!stage::probeHits(this, spotTarget[4])) return;
    hintSprite->setVisible(false);
    startLoopSound("nepkin_move.mp3");
    if (legDust[4]->opacity() != 0) {
        legDust[4]->setOpacity(static_cast<std::uint8_t>(legDust[4]->opacity() - 5));
        return;
    }
    toolNo = -3;
    toolDrag[3] = false;
    stopLoopSound();
    stage::park(this, spotTarget[4]);
    stage::burstNow(this, {167, 520});
    scheduleOnce(&Level_1::completesound, 0.1f);
    toolSprite[3]->runAction(
        sequence(rotateTo(0, kTools[3].restingAngle), show(), easeBackOut(moveTo(0.5, kTools[3].home))));
    stage::handOver(this, 3, 0.6);
}

// The plucker pulls spot 5 out, 3 opacity a move, once it is down to 100:
// it leaves the leg still partly there.
void Level_1::movePlucker(const Touch* touch) {
    stage::dragTool(this, 4, touch, kTools);
    if (!stage::probeHits(this, spotTarget[5])) return;
    hintSprite->setVisible(false);
    if (legDust[5]->opacity() > 100) {
        legDust[5]->setOpacity(static_cast<std::uint8_t>(legDust[5]->opacity() - 3));
        return;
    }
    toolNo = -4;
    toolDrag[4] = false;
    stage::park(this, spotTarget[5]);
    legDust[5]->runAction(easeBackOut(moveTo(1.5, {615, -50})));
    scheduleOnce(&Level_1::completesound, 0.1f);
    stage::burstNow(this, {615, 456});
    toolSprite[4]->runAction(
        sequence(delay(0.3), rotateTo(0, kTools[4].restingAngle), easeBackOut(moveTo(0.5, kTools[4].home))));
    stage::handOver(this, 4, 0.8);
}

// The shower hangs from the finger and washes spots 6 and 7, 1 opacity a
// move each; its spray sounds from the first move, at a fifth of the volume.
void Level_1::moveShower(const Touch* touch) {
    stage::placeProbe(this, touch, kTools[5].probeOffset);
    toolSprite[5]->setVisible(false);
    useShower->setPosition(touch->location());
    if (MUSIC == 1 && loopSoundOn == 0) {
        startLoopSound("sparysound.mp3");
        Director::current()->audio().setEffectsVolume(0.2f);
    }
    if (stage::probeHits(this, spotTarget[6])) showerSpot(6, {194, 704});
    if (stage::probeHits(this, spotTarget[7])) showerSpot(7, {524, 586});
    if (showerCount == 2) completeStage();
}

void Level_1::showerSpot(int n, Vec2 burst) {
    hintSprite->setVisible(false);
    if (legDust[n]->opacity() != 0) {
        legDust[n]->setOpacity(static_cast<std::uint8_t>(legDust[n]->opacity() - 1));
        return;
    }
    toolDrag[5] = false;
    toolSprite[5]->setVisible(true);
    stage::park(this, useShower);
    toolSprite[5]->runAction(easeBackOut(moveTo(0.5, kTools[5].home)));
    stage::park(this, spotTarget[n]);
    ++showerCount;
    legDust[n]->setPosition(stage::kParked);
    stage::burstNow(this, burst);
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
    stage::completeStage(this, 5, 0.5, 1.8, 1.7);
}

void Level_1::onTouchEnded(Touch*, TouchEvent*) {
    for (int k = 1; k <= stage::level1::kToolCount; ++k) {
        if (!toolDrag[k]) continue;
        toolDrag[k] = false;
        hintSprite->setVisible(false);
        if (k == 3) stopLoopSound();
        if (k == 5) {
            toolSprite[5]->setVisible(true);
            stopLoopSound();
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
