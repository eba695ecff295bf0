// screen_harness.h - the game's screens on a virtual clock, for tests.
//
// Each test gets a fresh game run (engine/backend/game_run.h) at the size
// it asks for (3:4 or not), on a platform of its own: the built assets, a
// silent recording audio driver, the store in memory, a recording bridge,
// and a view as a phone has one. Its launch order is the game's, start-up
// hook included: the harness is made once the director is ready, and
// launch() finishes the launch. Every log and trace line is kept. The
// player's choices (player_choices.h) start as in a new process. Touches are given in design units
// (768x1024), as replays are:
//
//   launch();                       // the application's launch, home screen
//   tap(631, 559);                  // the play button
//   step(0.6);
//   EXPECT_TRUE(traced("replace LevelScreen fade 1.0"));
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "bridge/recording_bridge.h"
#include "engine/backend/game_run.h"
#include "engine/design_space.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "engine/recording_audio_driver.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "screens/common/player_choices.h"
#include "tests/backend/game_run_director.h"

// Where a harness's run takes its files from: the built assets unless a
// test names another folder, and a platform's word on whether a scene's
// files have arrived (engine/backend/platform.h) where it gives one.
struct HarnessFiles {
    std::string assetRoot = PEDIMORA_ASSET_DIR;
    std::function<bool(const std::string& sceneName)> sceneReady;
    std::string replayPath;  // a replay the run plays, as --replay does
};

class ScreenHarness {
public:
    static constexpr double kFrame = 1.0 / 60;

    explicit ScreenHarness(engine::Size visibleSize, HarnessFiles files = {});
    // Ends the run, and deletes the application object that its start-up
    // hook made (a process would keep it; a test must not).
    ~ScreenHarness();

    // The application's launch finished, which runs the home screen, and
    // the first frame.
    void launch();
    // Runs a screen's scene as the first scene, without the application.
    void run(std::unique_ptr<engine::Scene> scene);

    void step(double seconds);
    void stepFrames(int frames);

    void touchDown(float x, float y, int finger = 0);
    void touchMove(float x, float y, int finger = 0);
    void touchUp(float x, float y, int finger = 0);
    void tap(float x, float y);  // down and up in the same frame

    // The screen of the running scene (null during a transition, or when
    // it is of another class).
    template <class T>
    T* screen() const {
        engine::Scene* scene = engine::GameRunDirector::of(*run_).runningScene();
        if (scene == nullptr || scene->children().empty()) return nullptr;
        return dynamic_cast<T*>(scene->children().front());
    }
    std::string runningSceneName() const;
    // A node of the shown scene by the member name it carries.
    engine::Node* find(const std::string& member) const;
    // Its position in design units, in its parent's space scaled back.
    engine::Vec2 designPosition(const engine::Node* node) const;
    // The middle of its picture as drawn now, in design units.
    engine::Vec2 designCentre(const engine::Node* node) const;
    // The box of its picture as drawn now, in design units.
    engine::Rect designBox(const engine::Node* node) const;
    // Puts a finger down on the node where it is now.
    void touchDownOn(const engine::Node* node, int finger = 0);

    engine::Director& director() { return engine::GameRunDirector::of(*run_); }
    engine::RecordingAudioDriver& audio() { return *audio_; }
    bridge::RecordingBridge& bridge() { return bridge_; }
    const std::vector<std::string>& logLines() const { return logLines_; }
    // The traced events without time stamps.
    std::vector<std::string> tracedEvents() const;
    // Whole trace lines, time stamp first: "1.600 replace LevelScreen fade 1.0".
    const std::vector<std::string>& traceLines() const { return traceLines_; }
    int countTraced(const std::string& event) const;
    bool traced(const std::string& event) const { return countTraced(event) > 0; }

private:
    engine::Vec2 toPoints(float x, float y) const;

    engine::RecordingAudioDriver* audio_ = nullptr;
    bridge::RecordingBridge bridge_;
    std::unique_ptr<engine::GameRun> run_;
    engine::Application* app_ = nullptr;
    std::vector<std::string> logLines_;
    std::vector<std::string> traceLines_;
};

// Expects the system to stand at the design place with particles alive.
void expectBurstAt(const ScreenHarness& game, const engine::ParticleSystem* burst, engine::Vec2 design);

namespace engine {
// Names a size in test output as 768x1024.
inline void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }
}  // namespace engine

// The visible sizes every screen test runs at: the design's 3:4 and a tall
// phone's 9:16, where mixing up the x and y ratios shows.
inline const engine::Size kScreenSizes[] = {{768, 1024}, {720, 1280}};

class ScreenTest : public ::testing::TestWithParam<engine::Size> {
protected:
    ScreenTest() : game(GetParam()) {}
    ScreenHarness game;
};

inline std::string sizeName(const ::testing::TestParamInfo<engine::Size>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

#define PEDIMORA_AT_EVERY_SIZE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Sizes, Suite, ::testing::ValuesIn(kScreenSizes), sizeName)
