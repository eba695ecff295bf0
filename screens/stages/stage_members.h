// stage_members.h - the members a stage class gives the stage frame.
//
// The frame (stage_frame.h) works on each stage through members of given
// names and types rather than a common base, so that every stage keeps its
// own members in its own order. These checks say so at compile time: each
// stage header ends with one of them, and a stage that lacks a member, or
// has it with another type, fails with one error naming it:
//
//   static_assert(stage::isSpotStage<Level_1>());
//   error: static assertion failed: a stage needs the member engine::Sprite* tipProbe
#pragma once

#include <type_traits>
#include <utility>

#include "engine/particle_system.h"
#include "engine/sprite.h"

namespace stage {

namespace member {
template <class S>
using BackgroundSprite = decltype(std::declval<S&>().backgroundSprite);
template <class S>
using LegSprite = decltype(std::declval<S&>().legSprite);
template <class S>
using DustLegSprite = decltype(std::declval<S&>().dustLegSprite);
template <class S>
using LevelButton = decltype(std::declval<S&>().levelButton);
template <class S>
using NextButton = decltype(std::declval<S&>().nextButton);
template <class S>
using TailorButton = decltype(std::declval<S&>().tailorButton);
template <class S>
using TipProbe = decltype(std::declval<S&>().tipProbe);
template <class S>
using ToolNo = decltype(std::declval<S&>().toolNo);
template <class S>
using ToolSprite = decltype(std::declval<S&>().toolSprite);
template <class S>
using Tray = decltype(std::declval<S&>().tray);
template <class S>
using ToolDrag = decltype(std::declval<S&>().toolDrag);
template <class S>
using ToolCompleteParticle = decltype(std::declval<S&>().toolCompleteParticle);
template <class S>
using LevelCompleteParticle = decltype(std::declval<S&>().levelCompleteParticle);
template <class S>
using LegDust = decltype(std::declval<S&>().legDust);
template <class S>
using SpotTarget = decltype(std::declval<S&>().spotTarget);
template <class S>
using HintSprite = decltype(std::declval<S&>().hintSprite);
template <class S>
using ToolEnabled = decltype(&S::ToolEnabled);
template <class S>
using Levelcomplete = decltype(&S::levelcomplete);
template <class S>
using Completesound = decltype(&S::completesound);
template <class S>
using ReplaceScreen = decltype(&S::replaceScreen);
template <class S>
using ReplaceLevelScreen = decltype(&S::replaceLevelScreen);
template <class S>
using TapSound = decltype(&S::TapSound);
}  // namespace member

// True when S has the member that Member names, and it is a T.
template <template <class> class Member, class S, class T, class = void>
struct Has : std::false_type {};
template <template <class> class Member, class S, class T>
struct Has<Member, S, T, std::void_t<Member<S>>> : std::is_same<Member<S>, T> {};

// True when S has the member that Member names, and it is an array of T.
template <template <class> class Member, class S, class T, class = void>
struct HasArrayOf : std::false_type {};
template <template <class> class Member, class S, class T>
struct HasArrayOf<Member, S, T, std::void_t<Member<S>>>
    : std::bool_constant<std::is_array_v<Member<S>> && std::is_same_v<std::remove_extent_t<Member<S>>, T>> {};

// What every stage has: the backdrop, the buttons, the trays and tools, the
// probe, the bursts, and the scheduled and navigation methods.
template <class S>
constexpr bool isStage() {
    using engine::ParticleSystem;
    using engine::Sprite;
    using Scheduled = void (S::*)(float);
    static_assert(Has<member::BackgroundSprite, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* backgroundSprite");
    static_assert(Has<member::LegSprite, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* legSprite");
    static_assert(Has<member::DustLegSprite, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* dustLegSprite");
    static_assert(Has<member::LevelButton, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* levelButton");
    static_assert(Has<member::NextButton, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* nextButton");
    static_assert(Has<member::TailorButton, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* tailorButton");
    static_assert(Has<member::TipProbe, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* tipProbe");
    static_assert(Has<member::ToolNo, S, int>::value, "a stage needs the member int toolNo");
    static_assert(HasArrayOf<member::ToolSprite, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* toolSprite[1 + tools]");
    static_assert(HasArrayOf<member::Tray, S, Sprite*>::value,
                  "a stage needs the member engine::Sprite* tray[1 + tools]");
    static_assert(HasArrayOf<member::ToolDrag, S, bool>::value, "a stage needs the member bool toolDrag[]");
    static_assert(Has<member::ToolCompleteParticle, S, ParticleSystem*>::value,
                  "a stage needs the member engine::ParticleSystem* toolCompleteParticle");
    static_assert(Has<member::LevelCompleteParticle, S, ParticleSystem*>::value,
                  "a stage needs the member engine::ParticleSystem* levelCompleteParticle");
    static_assert(Has<member::ToolEnabled, S, Scheduled>::value,
                  "a stage needs the method void ToolEnabled(float)");
    static_assert(Has<member::Levelcomplete, S, Scheduled>::value,
                  "a stage needs the method void levelcomplete(float)");
    static_assert(Has<member::ReplaceScreen, S, Scheduled>::value,
                  "a stage needs the method void replaceScreen(float)");
    static_assert(Has<member::ReplaceLevelScreen, S, Scheduled>::value,
                  "a stage needs the method void replaceLevelScreen(float)");
    static_assert(Has<member::TapSound, S, void (S::*)()>::value, "a stage needs the method void TapSound()");
    return true;
}

// What the stages that treat dust spots (1 and 2) have besides: the spots,
// their targets, the hint and the chime.
template <class S>
constexpr bool isSpotStage() {
    using engine::Sprite;
    static_assert(HasArrayOf<member::LegDust, S, Sprite*>::value,
                  "a spot stage needs the member engine::Sprite* legDust[16]");
    static_assert(HasArrayOf<member::SpotTarget, S, Sprite*>::value,
                  "a spot stage needs the member engine::Sprite* spotTarget[]");
    static_assert(Has<member::HintSprite, S, Sprite*>::value,
                  "a spot stage needs the member engine::Sprite* hintSprite");
    static_assert(Has<member::Completesound, S, void (S::*)(float)>::value,
                  "a spot stage needs the method void completesound(float)");
    return isStage<S>();
}

}  // namespace stage
