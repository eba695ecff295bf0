#include "screens/stages/level_1.h"

#include "engine/director.h"
#include "engine/transition.h"
#include "screens/common/globals.h"
#include "screens/common/screen_factory.h"
#include "screens/leg_selection/level_screen.h"
#include "screens/stages/level_2.h"
#include "screens/stages/stage_frame.h"

using namespace engine;

namespace {

// Tool k in tray k: picture, home, working angle, probe offset, hint.
const stage::Tool kTools[6] = {
    {},
    {"Tool1_injection.png", {264, 103}, -100, {-30, 130}, "level6_hint_1.png"},
    {"Tool2_ice.png", {258, 124}, 0, {0, 0}, "level6_hint_2.png"},
    {"Tool3_cotton.png", {261, 111}, -75, {-10, 80}, "level6_hint_3.png"},
    {"Tool4_plucker.png", {261, 111}, -50, {30, 80}, "level6_hint_11.png"},
    {"Tool5_shower.png", {261, 111}, 0, {-90, 100}, "level6_hint_4.png"},
};

// Spot n: its place in the leg picture; the spots that stage 1 treats (1 to
// 7) also have a target over them, in design units.
struct Spot {
    Vec2 local;
    Vec2 target;
};
constexpr Spot kSpots[16] = {
    {},
    {{661, 247}, {665, 247}}, {{371, 710}, {371, 730}}, {{624, 495}, {630, 510}}, {{169, 523}, {169, 523}},
    {{615, 456}, {615, 456}}, {{194, 704}, {194, 704}}, {{524, 586}, {524, 586}}, {{362, 667}, {}},
    {{686, 329}, {}},         {{179, 301}, {}},         {{494, 464}, {}},         {{351, 547}, {}},
    {{582, 346}, {}},         {{310, 361}, {}},         {{437, 293}, {}},
};

}  // namespace

std::unique_ptr<Level_1> Level_1::create() { return createScreen<Level_1>(); }

std::unique_ptr<Scene> Level_1::createScene() { return createSceneOf<Level_1>("Level_1"); }

Level_1::~Level_1() = default;

bool Level_1::init() {
    if (!Layer::init()) return false;
    computeScaleRatios();
    toolNo = 0;
    loopSoundOn = 0;
    for (bool& held : toolDrag) held = false;

    stage::addBackground(this);
    stage::addLeg(this, LegNo, true);
    addDustSpots();
    addSpotTargets();
    stage::addDustLayer(this, true);
    stage::addLevelAndNextButtons(this);
    tailorButton = addTailorButton(this, TailorScaling::Uniform, -100, 870);
    stage::addTipProbe(this, 0);
    stage::addTrays(this, kTools);
    stage::addToolCompleteParticle(this);
    stage::addHint(this);

    scheduleOnce(&Level_1::button_Action, 3.0f);
    scheduleOnce(&Level_1::panel_ToolAction, 2.0f);
    scheduleOnce(&Level_1::ToolEnabled, 7.2f);
    registerTouchListener();
    return true;
}

void Level_1::addDustSpots() {
    for (int n = 1; n <= 15; ++n) {
        legDust[n] = addSprite(stage::numbered("legDust", n), "Leg_dust_" + std::to_string(n) + ".png", legSprite);
        legDust[n]->setPosition(kSpots[n].local);
    }
    legDust[12]->runAction(repeatForever(sequence(scaleTo(1.0, 0.95f), scaleTo(1.0, 1.0f))));
    legDust[13]->runAction(repeatForever(sequence(rotateBy(1.0, -5), rotateBy(1.0, 5), rotateBy(1.0, 0))));
    // Turns by -8 twice in every 3 s and never back: 16 degrees a round.
    legDust[14]->runAction(repeatForever(sequence(rotateBy(1.0, -8), rotateBy(1.0, 0), rotateBy(1.0, -8))));
}

void Level_1::addSpotTargets() {
    for (int n = 1; n <= 7; ++n) {
        spotTarget[n] = addSprite(stage::numbered("spotTarget", n), "level.png", nullptr, 5);
        spotTarget[n]->setPosition(design(kSpots[n].target.x, kSpots[n].target.y));
        spotTarget[n]->setScale(uniform(0.2));
        spotTarget[n]->setOpacity(0);
    }
}

void Level_1::button_Action(float) { stage::pulseTailorButton(this); }

void Level_1::panel_ToolAction(float) { stage::paradeFiveTrays(this); }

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
    for (int k = 1; k <= 5; ++k)
        if (toolDrag[k]) stage::dragTool(this, k, touch, kTools);
}

void Level_1::onTouchEnded(Touch*, TouchEvent*) {
    for (int k = 1; k <= 5; ++k) {
        if (!toolDrag[k]) continue;
        toolDrag[k] = false;
        hintSprite->setVisible(false);
        stage::sendToolHome(this, k, kTools);
    }
}

void Level_1::TapSound() { playSoundEffect("click.mp3"); }

void Level_1::replaceScreen(float) {
    Director::current()->replaceScene(moveInFromBottom(1.0, Level_2::createScene()));
}

void Level_1::replaceLevelScreen(float) {
    Director::current()->replaceScene(fadeThroughBlack(1.0, LevelScreen::createScene()));
}
