#include "screens/stages/level_2.h"

#include "engine/director.h"
#include "engine/transition.h"
#include "screens/common/player_choices.h"
#include "screens/common/screen_factory.h"
#include "screens/leg_selection/level_screen.h"
#include "screens/stages/level_3.h"
#include "screens/stages/stage_frame.h"

using namespace engine;

using namespace stage::level2;  // the stage's table: its tools by name, its spots and targets

std::unique_ptr<Level_2> Level_2::create() { return createScreen<Level_2>(); }

std::unique_ptr<Scene> Level_2::createScene() { return createSceneOf<Level_2>(); }

Level_2::~Level_2() = default;

bool Level_2::init() {
    if (!Layer::init()) return false;
    computeScaleRatios();
    thirdToolTouchEnabled = 1;

    stage::addBackground(this);
    stage::addLeg(this, LegNo, false);
    stage::addDustSpots(this, kSpots);
    addSpotTargets();
    stage::addDustLayer(this, false);
    stage::addLevelAndNextButtons(this);
    tailorButton = addTailorButton(this, kTailorScaling, -100, 870);
    scheduleOnce(&Level_2::button_Action, 3.0f);
    stage::addTipProbe(this, 150);
    stage::addTrays(this, kTools);
    stage::scheduleParade(this, kTools);
    addOwnSprites();
    registerTouchListener();
    return true;
}

void Level_2::addSpotTargets() {
    for (int k = 1; k <= kTargetCount; ++k) {
        spotTarget[k] = addSprite(stage::numbered("spotTarget", k), "level.png", nullptr, 5);
        spotTarget[k]->setPosition(design(kSpots[k + 7].x, kSpots[k + 7].y));
        spotTarget[k]->setScale(uniform(0.2));
        spotTarget[k]->setOpacity(0);
    }
    // The wound is stitched where its middle is: a smaller target.
    spotTarget[8]->setScale(uniform(0.1));
}

void Level_2::addOwnSprites() {
    useTube = addSprite("useTube", "use_tube_1.png", nullptr, 7);
    useTube->setPosition(design(1363, 657));
    setStretch(useTube, 1);
    takeTube1 = addSprite("takeTube1", "take_tube.png", nullptr, 6);
    takeTube1->setPosition(design(363, 657));
    takeTube1->setScale(0);
    takeTube2 = addSprite("takeTube2", "take_tube.png", nullptr, 6);
    takeTube2->setPosition(design(687, 320));
    takeTube2->setScale(0);
    stage::addToolCompleteParticle(this);
    stage::addHint(this);
    // Hangs from its top edge, flat until it grows down over the wound.
    useTap = addSprite("useTap", "use_tap1.png", nullptr, 3);
    useTap->setPosition(design(438, 345));
    useTap->setAnchorPoint({0.5f, 1.0f});
    useTap->setScale(SCALE_RATIO_X, 0);
}

void Level_2::button_Action(float) { stage::pulseTailorButton(this); }

void Level_2::panel_ToolAction(float) { stage::paradeTrays(this, kTools); }

void Level_2::ToolEnabled(float) { stage::enableNextTool(this); }

void Level_2::completesound(float) { playSoundEffect("magic-chime.mp3"); }

void Level_2::levelcomplete(float) { stage::celebrate(this); }

bool Level_2::onTouchBegan(Touch* touch, TouchEvent*) {
    stage::touchStageButtons(this, touch);
    if (toolNo == kSpray && thirdToolTouchEnabled != 1) return true;
    stage::pickEnabledTool(this, touch, kTools);
    return true;
}

void Level_2::onTouchMoved(Touch* touch, TouchEvent*) {
    const Vec2 location = touch->location();
    log("%3.0f %3.0f", static_cast<double>(location.x), static_cast<double>(location.y));
    if (toolDrag[kTube]) moveTube(touch);
    if (toolDrag[kScraper]) moveSecondTool(touch);
    if (toolDrag[kSpray]) moveThirdTool(touch);
    if (toolDrag[kThread]) moveThread(touch);
    if (toolDrag[kCovering]) moveCovering(touch);
}

// The tube hides on its tray while the tube in the hand follows the finger;
// it stays held from spot 8 to spot 9.
void Level_2::moveTube(const Touch* touch) {
    toolSprite[kTube]->setVisible(false);
    stage::dragTool(this, kTube, touch, kTools);
    useTube->setPosition(touch->location());
    const stage::Tool& tube = kTools[kTube];
    if (stage::probeHits(this, spotTarget[tube.treats[0].spot])) dab(tube.treats[0], takeTube1, 1.0);
    if (stage::probeHits(this, spotTarget[tube.treats[1].spot])) dab(tube.treats[1], takeTube2, 0.8);
    if (FirstCount != tube.spotCount()) return;
    FirstCount = 0;
    toolDrag[kTube] = false;
    toolSprite[kTube]->runAction(sequence(delay(0.2), easeBackOut(moveTo(1.0, tube.home))));
    stage::finishTool(this, kTube, kTools, kCompletion);
    scheduleOnce(&Level_2::secondToolDone, 0.2f);
}

void Level_2::dab(const stage::Treated& treated, Sprite* dabSprite, double dabScale) {
    const int target = treated.spot;
    ++FirstCount;
    hintSprite->setVisible(false);
    stage::park(this, spotTarget[target]);
    legDust[target + 7]->runAction(sequence(delay(1.2), fadeOut(1.5)));
    dabSprite->runAction(sequence(stretchTo(0.2, dabScale), delay(1.0), fadeOut(1.5)));
    playSoundEffect("bandaid add.mp3");
    useTube->runAction(animateFrames({"use_tube_2.png", "use_tube_1.png"}, 0.1));
    scheduleOnce(&Level_2::completesound, 2.7f);
    stage::burstAfter(this, 2.7, treated.burst);
}

// Tool 2 works a spot until it drops to the bottom edge of the leg; it is
// picked up again for the second spot.
void Level_2::moveSecondTool(const Touch* touch) {
    stage::dragTool(this, kScraper, touch, kTools);
    const stage::Tool& scraper = kTools[kScraper];
    if (stage::probeHits(this, spotTarget[scraper.treats[0].spot])) dropSpot(scraper.treats[0], {179, -50});
    if (stage::probeHits(this, spotTarget[scraper.treats[1].spot])) dropSpot(scraper.treats[1], {494, -50});
    if (SecondCount != scraper.spotCount()) return;
    SecondCount = 0;
    stage::finishTool(this, kScraper, kTools, kCompletion);
}

void Level_2::dropSpot(const stage::Treated& treated, Vec2 bottom) {
    const int target = treated.spot;
    hintSprite->setVisible(false);
    ++SecondCount;
    legDust[target + 7]->runAction(sequence(hide(), delay(0.45), show(), moveTo(0.5, bottom)));
    stage::park(this, spotTarget[target]);
    const stage::Tool& scraper = kTools[kScraper];
    toolSprite[kScraper]->runAction(
        animateFrames({"tool7_use_1.png", "tool7_use_2.png", "panel_tool_6.png"}, 0.15));
    playSoundEffect("bandaid add.mp3");
    toolDrag[kScraper] = false;
    toolSprite[kScraper]->runAction(
        sequence(delay(0.7), rotateTo(0, scraper.restingAngle), easeBackOut(moveTo(0.5, scraper.home))));
    scheduleOnce(&Level_2::completesound, 1.6f);
    stage::burstAfter(this, 1.6, treated.burst);
}

// Tool 3 jumps beside a spot and sprays it; the spot shrinks and drops away.
void Level_2::moveThirdTool(const Touch* touch) {
    stage::dragTool(this, kSpray, touch, kTools);
    const stage::Tool& spray = kTools[kSpray];
    if (stage::probeHits(this, spotTarget[spray.treats[0].spot])) spraySpot(spray.treats[0], {240, 462});
    if (stage::probeHits(this, spotTarget[spray.treats[1].spot])) spraySpot(spray.treats[1], {490, 262});
    if (stage::probeHits(this, spotTarget[spray.treats[2].spot])) spraySpot(spray.treats[2], {230, 290});
    log("ThirdCount %d", ThirdCount);
    if (ThirdCount != spray.spotCount()) return;
    ThirdCount = 0;
    toolNo = -kSpray;
    scheduleOnce(&Level_2::thirdToolComplete, static_cast<float>(stage::level2::kSprayHandsOverAfter));
}

void Level_2::spraySpot(const stage::Treated& treated, Vec2 toolBeside) {
    const int target = treated.spot;
    hintSprite->setVisible(false);
    toolDrag[kSpray] = false;
    thirdToolTouchEnabled = 0;
    scheduleOnce(&Level_2::touchEanabeld, 2.0f);
    stage::park(this, spotTarget[target]);
    ++ThirdCount;
    const stage::Tool& sprayer = kTools[kSpray];
    toolSprite[kSpray]->setPosition(toolBeside);
    toolSprite[kSpray]->runAction(
        sequence(delay(1.0), rotateTo(0, sprayer.restingAngle), easeBackOut(moveTo(0.5, sprayer.home))));
    auto spray = ParticleSystem::create("spreeParticle.plist");
    spray->setName("spreeParticle");
    spray->setPosition({216, 101});
    spreeParticle = toolSprite[kSpray]->addChild(std::move(spray), -1);
    // Factors of the spot's own scale, 1: the leg it lies on scales it.
    legDust[target + 7]->runAction(
        sequence(delay(0.8), scaleTo(0.5, 0.9f), scaleTo(0.5, 0.5f), moveTo(1.0, {582, -100})));
    stage::burstAfter(this, 2.5, treated.burst);
    playSoundEffect("spring.mp3");
    scheduleOnce(&Level_2::completesound, 2.5f);
}

// The thread stitches the wound twice, picked up for each stitch; the second
// stitch is possible only once the first one's picture has changed.
void Level_2::moveThread(const Touch* touch) {
    const stage::Tool& thread = kTools[kThread];
    Sprite* wound = spotTarget[thread.treats[0].spot];
    stage::dragTool(this, kThread, touch, kTools);
    if (stage::probeHits(this, wound) && ThreadCount == 0) {
        stitch({294, 313}, {326, 325});
        threadStep = 1;
        wound->runAction(sequence(moveTo(0, design(11425, 202)), delay(0.7),
                                  moveTo(0, design(kSecondStitch.x, kSecondStitch.y))));
        scheduleOnce(&Level_2::secondChangeImage, 0.6f);
    }
    if (stage::probeHits(this, wound) && ThreadCount == 1) {
        stitch({285, 282}, {381, 296});
        threadStep = 2;
        ThreadCount = 2;
        wound->setPosition(design(kCoveredAt.x, kCoveredAt.y));
        wound->runAction(sequence(moveTo(0, design(11425, 202)), delay(0.7),
                                  moveTo(0, design(kCoveredAt.x, kCoveredAt.y))));
        scheduleOnce(&Level_2::secondChangeImage, 0.6f);
        scheduleOnce(&Level_2::completesound, 1.6f);
        stage::burstAfter(this, 1.6, thread.treats[0].burst);
        stage::finishTool(this, kThread, kTools, kCompletion);
    }
}

// One pass of the thread: it is placed at toolAt and pulled through to
// toolTo, then goes home. Both are places in its tray's own space, which
// the tray's scale already takes to the screen's size: scaled by the ratios
// once more, the needle would stand far off the wound.
void Level_2::stitch(Vec2 toolAt, Vec2 toolTo) {
    hintSprite->setVisible(false);
    toolDrag[kThread] = false;
    toolSprite[kThread]->setPosition(toolAt);
    toolSprite[kThread]->runAction(sequence(spawn(rotateTo(0.5, -30), moveTo(0.5, toolTo)), rotateTo(0, 0),
                                            easeBackOut(moveTo(1.0, kTools[kThread].home))));
}

// Tool 5 covers the stitched wound; the covering grows down over it.
void Level_2::moveCovering(const Touch* touch) {
    const stage::Tool& covering = kTools[kCovering];
    Sprite* wound = spotTarget[covering.treats[0].spot];
    stage::dragTool(this, kCovering, touch, kTools);
    if (!stage::probeHits(this, wound)) return;
    hintSprite->setVisible(false);
    toolNo = stage::kCompleteStage;
    toolSprite[kCovering]->setPosition({312, 337});
    toolSprite[kCovering]->runAction(moveTo(2.5, {348, 197}));
    toolDrag[kCovering] = false;
    useTap->runAction(scaleTo(2.0, SCALE_RATIO_X, SCALE_RATIO_Y));
    stage::park(this, wound);
    // From 2.1 s both moves drive the tool, and this later one prevails.
    toolSprite[kCovering]->runAction(sequence(delay(2.1), easeBackOut(moveTo(0.5, covering.home))));
    stage::finishTool(this, kCovering, kTools, kCompletion);
}

void Level_2::onTouchEnded(Touch*, TouchEvent*) {
    for (int k = 1; k <= kToolCount; ++k) {
        if (!toolDrag[k]) continue;
        toolDrag[k] = false;
        hintSprite->setVisible(false);
        const stage::Tool& tool = kTools[k];
        if (tool.hidesWhileHeld) {
            toolSprite[k]->setVisible(true);
            stage::park(this, useTube);
        }
        if (tool.heldPicture) toolSprite[k]->setPicture(tool.picture);
        // The spray turns back within its move home; the others turn back at once.
        if (k == kSpray) {
            stage::sendToolHome(this, kSpray, kTools);
            continue;
        }
        toolSprite[k]->setRotation(tool.restingAngle);
        toolSprite[k]->runAction(easeBackOut(moveTo(0.5, tool.home)));
    }
}

void Level_2::secondToolDone(float) {
    toolSprite[kTube]->setVisible(true);
    useTube->setPosition(design(15550, 15000));
}

void Level_2::thirdToolComplete(float) { stage::finishTool(this, kSpray, kTools, kCompletion); }

void Level_2::touchEanabeld(float) { thirdToolTouchEnabled = 1; }

void Level_2::secondChangeImage(float) {
    if (threadStep == 1) {
        ++ThreadCount;
        toolSprite[kThread]->setPicture(kTools[kThread].picture);
        legDust[15]->setPicture("Leg_dust_15_1.png");
    } else if (threadStep == 2) {
        toolSprite[kThread]->setPicture(kTools[kThread].picture);
        legDust[15]->setPicture("Leg_dust_15_2.png");
    }
}

void Level_2::TapSound() { playSoundEffect("click.mp3"); }

void Level_2::replaceScreen(float) { navigateTo<Level_3>(fadeThroughBlack, 1.0); }

void Level_2::replaceLevelScreen(float) { navigateTo<LevelScreen>(fadeThroughBlack, 1.0); }
