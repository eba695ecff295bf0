#include "screens/stages/level_3.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/transition.h"
#include "screens/common/player_choices.h"
#include "screens/common/screen_factory.h"
#include "screens/leg_selection/level_screen.h"
#include "screens/result/show_screen.h"
#include "screens/stages/stage_frame.h"

using namespace engine;

namespace {

using stage::level3::Drop;
using stage::level3::kCompletion;
using stage::level3::kDrops;
using stage::level3::kShowerHome;
using stage::level3::kShowerWater;
using stage::level3::kTools;
using stage::level3::kWipingTool;
using stage::level3::kXRay;

}  // namespace

std::unique_ptr<Level_3> Level_3::create() { return createScreen<Level_3>(); }

std::unique_ptr<Scene> Level_3::createScene() { return createSceneOf<Level_3>(); }

Level_3::~Level_3() = default;

bool Level_3::init() {
    if (!Layer::init()) return false;
    computeScaleRatios();

    stage::addBackground(this);
    stage::addLeg(this, LegNo, false);
    stage::addDustLayer(this, false);
    stage::addLevelAndNextButtons(this);
    tailorButton = addTailorButton(this, kTailorScaling, -100, 870);
    scheduleOnce(&Level_3::button_Action, 3.0f);
    stage::addTipProbe(this, 150);
    stage::addTrays(this, kTools);
    scheduleOnce(&Level_3::panel_ToolAction, 2.0f);
    scheduleOnce(&Level_3::ToolEnabled, 5.0f);
    addShowerLightAndDrops();
    registerTouchListener();
    return true;
}

void Level_3::addShowerLightAndDrops() {
    lightSprite = addSprite("lightSprite", "level3_light.png", nullptr, 2);
    lightSprite->setPosition(design(384, 512));
    setStretch(lightSprite, 1);
    lightSprite->setOpacity(0);

    showerSprite = addSprite("showerSprite", "level3_shower.png", nullptr, 6);
    showerSprite->setPosition(design(kShowerHome.x, kShowerHome.y));
    showerSprite->setAnchorPoint({0.5f, 0.2f});
    setStretch(showerSprite, 1);
    showerSprite->setOpacity(254);
    auto water = ParticleSystem::create("showerParticle.plist");
    water->setName("showerParticle");
    water->setPosition({110, 56});
    water->setVisible(false);
    showerParticle = showerSprite->addChild(std::move(water), -1);

    stage::addToolCompleteParticle(this);

    for (int d = 0; d <= 9; ++d) {
        const Drop& drop = kDrops[d];
        waterDrops[d] = addSprite(stage::numbered("waterDrops", d), "waterdrop.png", nullptr, 3);
        waterDrops[d]->setPosition(design(drop.start.x, drop.start.y));
        setStretch(waterDrops[d], 0.8);
        waterDrops[d]->setOpacity(0);
        waterDrops[d]->runAction(repeatForever(
            sequence(moveTo(drop.fall, design(drop.bottom.x, drop.bottom.y)), delay(0.1), hide(),
                     moveTo(0, design(drop.top.x, drop.top.y)), delay(drop.pause), show())));
    }
}

void Level_3::button_Action(float) { stage::pulseTailorButton(this); }

// Two trays: tray 2 sweeps across to wait right of the screen, then tray 1
// does and swings back to the work position.
void Level_3::panel_ToolAction(float) {
    const Vec2 waiting = design(stage::kTrayWaiting.x, stage::kTrayWaiting.y);
    tray[kWipingTool]->runAction(sequence(delay(0.5), moveTo(1.0, waiting)));
    tray[kXRay]->runAction(
        sequence(delay(1.5), moveTo(1.0, waiting), delay(0.1),
                 easeBackInOut(moveTo(0.5, design(stage::kWorkPosition.x, stage::kWorkPosition.y)))));
}

void Level_3::ToolEnabled(float) { toolNo = toolNo == 0 ? 1 : 2; }

void Level_3::secondChangeImage(float) {
    showerSprite->runAction(repeatForever(sequence(stretchTo(0.5, 1.1), stretchTo(0.5, 1.0))));
    showerState = 1;
}

void Level_3::levelcomplete(float) { stage::celebrate(this); }

bool Level_3::onTouchBegan(Touch* touch, TouchEvent*) {
    stage::touchStageButtons(this, touch);
    if (toolNo == 1)
        tapXRay(touch);
    else if (toolNo == 2)
        pickWipingTool(touch);
    pickShower(touch);
    return true;
}

void Level_3::tapXRay(const Touch* touch) {
    if (!stage::touchesTrayTool(this, kXRay, touch) || toolDrag[1]) return;
    TapSound();
    toolDrag[1] = true;  // the x-ray works once
    lightSprite->setOpacity(255);
    lightSprite->runAction(sequence(blink(2.0, 4), hide()));
    tray[kXRay]->runAction(
        sequence(delay(2.5), easeBackOut(moveTo(1.0, design(stage::kTrayStart.x, stage::kTrayStart.y)))));
    if (MUSIC == 1) {
        Director::current()->audio().setEffectsVolume(1.0f);
        playSoundEffect("xray_sound_effect.m4a");
    }
    scheduleOnce(&Level_3::secondChangeImage, 3.5f);
    scheduleOnce(&Level_3::ToolEnabled, 6.5f);
}

// Once the stage is complete the tool is not taken up again, though its
// tray is still on screen for a moment: the celebration runs once.
void Level_3::pickWipingTool(const Touch* touch) {
    if (showerState == 100 || !stage::touchesTrayTool(this, kWipingTool, touch) || toolDrag[3]) return;
    TapSound();
    toolDrag[3] = true;
    toolSprite[kWipingTool]->setRotation(kTools[kWipingTool].workingAngle);
}

void Level_3::pickShower(const Touch* touch) {
    if (showerState != 1 || !hits(showerSprite, touch) || toolDrag[2]) return;
    toolDrag[2] = true;
    showerSprite->stopAllActions();  // its pulse ends for good
    setStretch(showerSprite, 1);
    if (showerSprite->opacity() == 254) {  // the first pick-up brings the wiping tool
        showerSprite->setOpacity(255);
        tray[kWipingTool]->runAction(sequence(
            delay(2.5), easeBackOut(moveTo(1.0, design(stage::kWorkPosition.x, stage::kWorkPosition.y)))));
    }
    TapSound();
}

void Level_3::onTouchMoved(Touch* touch, TouchEvent*) {
    if (toolDrag[2]) moveShower(touch);
    if (toolDrag[3]) moveWipingTool(touch);
}

// The water lands below the shower head: it washes the dust layer away
// once and shows every drop it touches.
void Level_3::moveShower(const Touch* touch) {
    showerSprite->setPosition(touch->location());
    stage::placeProbe(this, touch, kShowerWater);
    if (MUSIC == 1 && loopSoundOn == 0) {
        loopSoundOn = 1;
        loopSoundId = playSoundEffect("shower.mp3", true);
    }
    // The spray emits all along, hidden: drops left from where the shower
    // hung would show in mid-air, so it starts afresh as it appears.
    if (!showerParticle->isVisible()) showerParticle->reset();
    showerParticle->setVisible(true);
    if (stage::probeHits(this, dustLegSprite) && dustLegSprite->opacity() == 255) {
        dustLegSprite->runAction(fadeOut(3.0));
        dustLegSprite->setOpacity(254);  // so this fade starts once
    }
    for (Sprite* drop : waterDrops) {
        if (!stage::probeHits(this, drop) || drop->opacity() != 0) continue;
        drop->setOpacity(255);
        drop->setVisible(true);
    }
}

void Level_3::moveWipingTool(const Touch* touch) {
    stage::dragTool(this, kWipingTool, touch, kTools);
    for (Sprite* drop : waterDrops)
        if (stage::probeHits(this, drop) && drop->opacity() == 255) drop->setOpacity(0);
    const bool allWiped = std::all_of(std::begin(waterDrops), std::end(waterDrops),
                                      [](const Sprite* d) { return d->opacity() == 0; });
    if (!allWiped) return;
    toolDrag[3] = false;
    showerState = 100;
    toolSprite[kWipingTool]->runAction(
        sequence(rotateTo(0, 0), easeBackOut(moveTo(0.5, kTools[kWipingTool].home))));
    stage::completeStage(this, kWipingTool, kTools[kWipingTool].handOver, kCompletion.nextButton,
                         kCompletion.celebration);
}

void Level_3::onTouchEnded(Touch*, TouchEvent*) {
    if (toolDrag[2]) {
        toolDrag[2] = false;
        showerParticle->setVisible(false);
        stopLoopSound();
        showerSprite->runAction(easeBackOut(moveTo(0.5, design(kShowerHome.x, kShowerHome.y))));
    }
    if (toolDrag[3]) {
        toolDrag[3] = false;
        toolSprite[kWipingTool]->runAction(
            sequence(rotateTo(0, 0), easeBackOut(moveTo(0.5, kTools[kWipingTool].home))));
    }
}

void Level_3::stopLoopSound() {
    if (loopSoundOn != 1) return;
    loopSoundOn = 0;
    Director::current()->audio().stopEffect(loopSoundId);
}

void Level_3::TapSound() { playSoundEffect("click.mp3"); }

// Leaving with the shower in hand: its loop must not play on.
void Level_3::replaceScreen(float) {
    stopLoopSound();
    navigateTo<ShowScreen>(moveInFromRight, 2.0);
}

void Level_3::replaceLevelScreen(float) {
    stopLoopSound();
    navigateTo<LevelScreen>(fadeThroughBlack, 1.0);
}
