// stage_frame.h - what the three treatment stages share.
//
// Each stage is its own screen class with its own members; these functions
// build and drive the parts that all stages have, through members of the
// same names (backgroundSprite, legSprite, dustLegSprite, levelButton,
// nextButton, tailorButton, tipProbe, tray[k], toolSprite[k], toolDrag[k],
// hintSprite, toolNo, toolCompleteParticle, levelCompleteParticle).
//
// Trays and tools are numbered from 1: tray k carries tool k, and tool k can
// be picked only while toolNo is k. toolNo is 0 while the trays parade, -k
// once tool k is finished, and -100 when the stage is complete.
//
// Places are in design units unless they say "local" (a parent picture's
// own pixels). Every move, jump and start place is given in design units
// too, so that a scene shows each picture at every size where 768x1024
// shows it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/touch.h"
#include "screens/common/navigation.h"
#include "screens/common/sound_effects.h"
#include "screens/common/tailor_button.h"
#include "screens/stages/rubbing.h"
#include "screens/stages/stage_members.h"
#include "screens/stages/tool_table.h"

namespace stage {

constexpr engine::Vec2 kParked{15000, 12000};  // a retired sprite goes here for good
constexpr engine::Vec2 kParticleAway{1500, 1200};
constexpr int kCompleteStage = -100;

inline std::string numbered(const char* member, int k) {
    return std::string(member) + "[" + std::to_string(k) + "]";
}

inline std::string legPicture(int legNo) {
    char name[32];
    std::snprintf(name, sizeof name, "playAreaLeg_%d.png", legNo);
    return name;
}

// The background, at the visible centre.
template <class S>
void addBackground(S* s) {
    s->backgroundSprite = s->addSprite("backgroundSprite", "playAreabg.png");
    s->setStretch(s->backgroundSprite, 1);
    s->backgroundSprite->setPosition(s->visibleCentre());
    s->backgroundSprite->setBackdrop(true);
}

// A leg layer (the leg or its dust) starts 800 design units below the
// visible centre and comes up after 1 s when it slides in, else it stands
// there.
template <class S>
void placeLegLayer(S* s, engine::Sprite* layer, bool slidesIn) {
    const engine::Vec2 centre = s->visibleCentre();
    if (!slidesIn) {
        layer->setPosition(centre);
        return;
    }
    layer->setPosition(centre - s->design(0, 800));
    layer->runAction(engine::sequence(engine::delay(1.0), engine::moveTo(1.0, centre)));
}

// The chosen leg.
template <class S>
void addLeg(S* s, int legNo, bool slidesIn) {
    s->legSprite = s->addSprite("legSprite", legPicture(legNo));
    s->setStretch(s->legSprite, 1);
    placeLegLayer(s, s->legSprite, slidesIn);
}

// The fifteen dust spots on the leg, at their places in its own space; spot
// 12 pulses, 13 rocks, and 14 keeps turning (by -8 twice every 3 s, never
// back: 16 degrees a round).
template <class S>
void addDustSpots(S* s, const Spots& places) {
    using namespace engine;
    for (int n = 1; n <= 15; ++n) {
        s->legDust[n] =
            s->addSprite(numbered("legDust", n), "Leg_dust_" + std::to_string(n) + ".png", s->legSprite);
        s->legDust[n]->setPosition(places[n]);
    }
    s->legDust[12]->runAction(repeatForever(sequence(scaleTo(1.0, 0.95f), scaleTo(1.0, 1.0f))));
    s->legDust[13]->runAction(repeatForever(sequence(rotateBy(1.0, -5), rotateBy(1.0, 5), rotateBy(1.0, 0))));
    s->legDust[14]->runAction(
        repeatForever(sequence(rotateBy(1.0, -8), rotateBy(1.0, 0), rotateBy(1.0, -8))));
}

// The dust layer over the leg, placed and moving as the leg does.
template <class S>
void addDustLayer(S* s, bool slidesIn) {
    s->dustLegSprite = s->addSprite("dustLegSprite", "dust_leg.png");
    s->setStretch(s->dustLegSprite, 1);
    placeLegLayer(s, s->dustLegSprite, slidesIn);
}

// The level and next buttons, pulsing; the next button waits left of the
// screen until the stage is complete.
template <class S>
void addLevelAndNextButtons(S* s) {
    const auto pulse = [s] {
        return engine::repeatForever(engine::sequence(s->uniformTo(0.8, 0.95), s->uniformTo(0.8, 1)));
    };
    s->levelButton = s->addSprite("levelButton", "level.png");
    s->levelButton->setPosition(s->buttonPlace(s->levelButton, 705, 855, 1));
    s->levelButton->setScale(s->uniform(1));
    s->levelButton->runAction(pulse());
    s->nextButton = s->addSprite("nextButton", "next.png");
    s->nextButton->setPosition(s->design(-100, 55));
    s->nextButton->setScale(s->uniform(1));
    s->nextButton->runAction(pulse());
}

// The invisible marker at the held tool's working end; it waits far above,
// 1800 design units over the visible centre.
template <class S>
void addTipProbe(S* s, int z) {
    s->tipProbe = s->addSprite("tipProbe", "level.png", nullptr, z);
    s->tipProbe->setPosition(s->visibleCentre() + s->design(0, 1800));
    s->tipProbe->setScale(s->uniform(0.2));
    s->tipProbe->setOpacity(0);
}

// The trays, all parked left of the screen, each carrying its tool: one
// tray for each tool of the table.
template <class S, int N>
void addTrays(S* s, const Tool (&tools)[N]) {
    static_assert(std::extent_v<decltype(S::tray)> == N && std::extent_v<decltype(S::toolSprite)> == N,
                  "a stage's tray and toolSprite hold one entry for each tool of its table, and entry 0");
    for (int k = 1; k < N; ++k) {
        s->tray[k] = s->addSprite(numbered("tray", k), "tray.png", nullptr, 5);
        s->tray[k]->setPosition(s->design(kTrayStart.x, kTrayStart.y));
        s->setStretch(s->tray[k], 1);
    }
    for (int k = 1; k < N; ++k) {
        s->toolSprite[k] = s->addSprite(numbered("toolSprite", k), tools[k].picture, s->tray[k], 6);
        s->toolSprite[k]->setPosition(tools[k].home);
        s->toolSprite[k]->setRotation(tools[k].restingAngle);
    }
}

constexpr const char* kToolCompleteFile = "ToolCompleteParticle.plist";

// A tool-complete burst, in the layer above everything but the celebration.
template <class S>
engine::ParticleSystem* addBurst(S* s, engine::Vec2 at) {
    auto particle = engine::ParticleSystem::create(kToolCompleteFile);
    particle->setName("toolCompleteParticle");
    particle->setPosition(at);
    return s->addChild(std::move(particle), 100);
}

// The first tool-complete burst; it waits far above the screen.
template <class S>
void addToolCompleteParticle(S* s) {
    s->toolCompleteParticle = addBurst(s, s->design(384, 11512));
}

// The hint shown while a tool is held, hidden until then, gently pulsing.
template <class S>
void addHint(S* s) {
    s->hintSprite = s->addSprite("hintSprite", "level6_hint_1.png");
    s->hintSprite->setPosition(s->design(669, 641));
    s->setStretch(s->hintSprite, 1);
    s->hintSprite->setVisible(false);
    s->hintSprite->runAction(engine::repeatForever(
        engine::sequence(engine::delay(1.0), s->stretchTo(0.3, 0.8), s->stretchTo(0.3, 0.9))));
}

// button_Action: the tailor button's pulse.
template <class S>
void pulseTailorButton(S* s) {
    s->tailorButton->runAction(tailorPulse(s, S::kTailorScaling, 1, 0.88));
}

// panel_ToolAction of stages 1 and 2: from the last tray to the first,
// 0.8 s apart from 0.5 s on, each sweeps across the bottom to wait right of
// the screen; tray 1 then swings back to the work position (tool_table.h).
template <class S, int N>
void paradeTrays(S* s, const Tool (&tools)[N]) {
    using namespace engine;
    const int last = toolCount(tools);
    const Vec2 waiting = s->design(kTrayWaiting.x, kTrayWaiting.y);
    for (int k = last; k >= 2; --k)
        s->tray[k]->runAction(sequence(delay(trayOff(k, last)), moveTo(kTraySweep, waiting)));
    s->tray[1]->runAction(
        sequence(delay(trayOff(1, last)), moveTo(kTraySweep, waiting), delay(kTrayTurn),
                 easeBackInOut(moveTo(kTraySwing, s->design(kWorkPosition.x, kWorkPosition.y)))));
}

// Creation's schedule of the parade and the first ToolEnabled, in stages 1
// and 2: the first tool is enabled as tray 1 swings in, however many trays
// there are.
template <class S, int N>
void scheduleParade(S* s, const Tool (&tools)[N]) {
    s->scheduleOnce(&S::panel_ToolAction, static_cast<float>(kParadeStarts));
    s->scheduleOnce(&S::ToolEnabled, static_cast<float>(firstToolEnabled(toolCount(tools))));
}

// ToolEnabled in stages 1 and 2: 0 becomes 1 and -k becomes k + 1.
template <class S>
void enableNextTool(S* s) {
    s->toolNo = 1 - s->toolNo;
    engine::log("Tool No :%d", s->toolNo);
}

// Tool k is finished and tool k + 1 follows: tray k leaves to the left after
// d seconds (the tool's hand-over delay), tray k + 1 comes in from the right
// 1 s later, and ToolEnabled runs 2 s after d.
template <class S>
void handOver(S* s, int k, double d) {
    using namespace engine;
    s->toolNo = -k;
    s->tray[k]->runAction(
        sequence(delay(d), easeBackOut(moveTo(1.0, s->design(kTrayStart.x, kTrayStart.y)))));
    s->tray[k + 1]->runAction(sequence(
        delay(d + kNextTrayAfter), easeBackOut(moveTo(1.0, s->design(kWorkPosition.x, kWorkPosition.y)))));
    s->scheduleOnce(&S::ToolEnabled, static_cast<float>(d + kNextToolAfter));
}

// The touch-began tests that every stage makes first: level, next, tailor.
template <class S>
void touchStageButtons(S* s, const engine::Touch* touch) {
    if (S::hits(s->levelButton, touch)) pressNavigationButton(s, s->levelButton, &S::replaceLevelScreen);
    if (S::hits(s->nextButton, touch)) pressNavigationButton(s, s->nextButton, &S::replaceScreen, true);
    if (S::hits(s->tailorButton, touch)) tapTailorButton(s);
}

// A touch on tray tool k: inside the tool's box in its tray's space, where
// the tray is now. A tool that is not shown (the ice pack between its
// spots, a tool in use whose picture in the hand stands in for it) takes
// no touch: nothing is there to pick up.
template <class S>
bool touchesTrayTool(const S* s, int k, const engine::Touch* touch) {
    if (!s->toolSprite[k]->isVisible() || !s->tray[k]->isVisible()) return false;
    return s->toolSprite[k]->boundingBox().containsPoint(s->tray[k]->convertToNodeSpace(touch->location()));
}

// The pick of the enabled tool k: a touch on it, and the tool not held
// already. Returns the tool picked, or 0.
template <class S, int N>
int pickEnabledTool(S* s, const engine::Touch* touch, const Tool (&tools)[N]) {
    const int k = s->toolNo;
    if (k < 1 || k >= N || s->toolDrag[k] || !touchesTrayTool(s, k, touch)) return 0;
    s->TapSound();
    s->toolDrag[k] = true;
    if (tools[k].workingAngle != 0) s->toolSprite[k]->setRotation(tools[k].workingAngle);
    if (tools[k].heldPicture) s->toolSprite[k]->setPicture(tools[k].heldPicture);
    s->hintSprite->setPicture(tools[k].hint);
    s->hintSprite->setVisible(true);
    return k;
}

// tipProbe goes to the working end of the tool under the finger. The tool is
// drawn scaled by the ratios, so its working end lies a design offset away
// from the finger: scaled like every other placement, the probe stays on
// the drawn tip at every screen size.
template <class S>
void placeProbe(S* s, const engine::Touch* touch, engine::Vec2 designOffset) {
    s->tipProbe->setPosition(touch->location() + s->design(designOffset.x, designOffset.y));
}

// The held tool k follows the finger: tipProbe at its working end, the
// tool's centre under the finger in its tray.
template <class S, int N>
void dragTool(S* s, int k, const engine::Touch* touch, const Tool (&tools)[N]) {
    placeProbe(s, touch, tools[k].probeOffset);
    s->toolSprite[k]->setPosition(s->tray[k]->convertToNodeSpace(touch->location()));
}

// A target is hit when the probe's box meets the target's box.
template <class S>
bool probeHits(const S* s, const engine::Node* target) {
    return s->tipProbe->boundingBox().intersectsRect(target->boundingBox());
}

// Retires a sprite of the screen for good, far outside the visible area.
template <class S>
void park(const S* s, engine::Node* node) {
    node->setPosition(s->design(kParked.x, kParked.y));
}

// A burst that has played out: it emits no more and its last sparkle is gone.
inline bool isSpent(const engine::ParticleSystem* burst) {
    return !burst->isActive() && burst->particleCount() == 0;
}

// A burst of the stage's that has played out, or a new one when every burst
// still sparkles: restarting one would wipe the sparkles of the spot it
// landed on before. Landings come at most a few a second and each burst
// lives about a second, so the stage keeps only a few.
template <class S>
engine::ParticleSystem* spentBurst(S* s) {
    for (engine::Node* child : s->children()) {
        auto* burst = dynamic_cast<engine::ParticleSystem*>(child);
        if (burst && burst->plistFile() == kToolCompleteFile && isSpent(burst)) return burst;
    }
    return addBurst(s, s->design(kParticleAway.x, kParticleAway.y));
}

// A tool-complete burst lands on a treated spot at once and leaves again
// 1 s later; toolCompleteParticle is the one that landed last. A burst's
// emission lasts a fraction of a second, so every landing starts one
// afresh: each treated spot gets a burst of its own, which lives its whole
// life.
template <class S>
void burstNow(S* s, engine::Vec2 spot) {
    using namespace engine;
    ParticleSystem* burst = spentBurst(s);
    burst->stopAllActions();  // a move away still pending from its last landing
    burst->setPosition(s->design(spot.x, spot.y));
    burst->reset();
    burst->runAction(sequence(delay(1.0), moveTo(0, s->design(kParticleAway.x, kParticleAway.y))));
    s->toolCompleteParticle = burst;
}

// The burst lands on the spot after `wait` seconds, timed by the stage, as
// the burst that will land is known only then. (The steps name that landing
// a jump, a move of 0 s; easing it, as some say, changes nothing.)
template <class S>
void burstAfter(S* s, double wait, engine::Vec2 spot) {
    using namespace engine;
    s->runAction(sequence(delay(wait), callback([s, spot] { burstNow(s, spot); })));
}

// The tool goes back to its tray: turned to its resting angle at once, then
// a 0.5 s back-out move home. The turn is absolute rather than undoing the
// working angle: a tool dropped and picked up again in one frame would be
// turned back twice and rest askew.
template <class S, int N>
void sendToolHome(S* s, int k, const Tool (&tools)[N]) {
    using namespace engine;
    s->toolSprite[k]->runAction(
        sequence(rotateTo(0, tools[k].restingAngle), easeBackOut(moveTo(0.5, tools[k].home))));
}

// The stage is complete: the last tray leaves, the next button comes in to
// design (705, 55) (kept on the screen, Screen::buttonPlace), and
// levelcomplete is scheduled.
template <class S>
void completeStage(S* s, int lastTray, double trayDelay, double nextDelay, double celebrationDelay) {
    using namespace engine;
    s->tray[lastTray]->runAction(
        sequence(delay(trayDelay), easeBackOut(moveTo(1.0, s->design(kTrayStart.x, kTrayStart.y)))));
    s->nextButton->runAction(sequence(
        delay(nextDelay), easeBackOut(moveTo(kNextButtonSlide, s->buttonPlace(s->nextButton, 705, 55, 1)))));
    s->scheduleOnce(&S::levelcomplete, static_cast<float>(celebrationDelay));
}

// Tool k has treated its last spot: the next tool's tray comes in, or,
// after the last tool, the stage is complete (stages 1 and 2; stage 3 ends
// its own way).
template <class S, int N>
void finishTool(S* s, int k, const Tool (&tools)[N], const Completion& completion) {
    if (k < toolCount(tools)) {
        handOver(s, k, tools[k].handOver);
        return;
    }
    s->toolNo = kCompleteStage;
    completeStage(s, k, tools[k].handOver, completion.nextButton, completion.celebration);
}

// levelcomplete: the celebration burst over the middle and the chime.
template <class S>
void celebrate(S* s) {
    auto particle = engine::ParticleSystem::create("levelcompletePArticle.plist");
    particle->setName("levelCompleteParticle");
    particle->setPosition(s->design(384, 512));
    s->levelCompleteParticle = s->addChild(std::move(particle), 500);
    playSoundEffect("magic-chime.mp3");
}

}  // namespace stage
