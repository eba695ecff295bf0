// director.h - runs the scenes and owns the engine's services.
//
// There is one director at a time, reachable as Director::current(); the
// game run (engine/backend/game_run.h) makes it, drives it frame by frame
// with tick(), feeds it the backend's touches, and hands what
// buildDrawList() gives to the backend to draw. Game code reaches the
// scheduler, actions, textures, audio and store through it.
//
// Scene changes asked for with replaceScene() take effect at the end of the
// frame, never in the middle of a handler of the scene that asked; while a
// transition runs, a request waits for it to end. One request waits at a
// time and the first one asked for wins: a request made while another
// waits (two navigations due in the same frame, say) is refused. Given a
// builder, a refused request never calls it, so the dropped scene is never
// made and nothing its making would do (ask the bridge, write the store,
// log) happens. When a transition starts, the outgoing scene's pending
// one-shot calls are dropped, so a navigation the leaving screen still had
// pending never fires; its running actions play on while it fades or is
// covered (and a call that one of them schedules then would still run).
// Once the scene replaced is gone, the texture cache lets go of the
// pictures that no remaining node uses.
//
// A platform that fetches the game's files while it plays (the browser)
// says through DirectorSettings::sceneReady whether a scene's files have
// arrived. A scene change to one whose files have not is held before its
// scene is built, since building reads them: the game stands still (time,
// actions, calls and touches all wait) until they arrive, and then goes on
// at the moment it stopped, as though it had never waited.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/action_manager.h"
#include "engine/audio_engine.h"
#include "engine/geometry.h"
#include "engine/key_value_store.h"
#include "engine/particle_config_cache.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/texture_cache.h"
#include "engine/touch_dispatcher.h"
#include "engine/view.h"

namespace engine {

class DrawList;
class Scene;
class TransitionScene;

// What a director is made with. The game run fills in every field from the
// platform and the command line, whose defaults are the platform's
// (engine/backend/platform.h); the defaults here serve a director made
// without a run (engine tests, benchmarks).
struct DirectorSettings {
    Size visibleSize{600, 800};                // points
    std::string assetRoot = "assets";          // pictures, sounds, particle files
    bool filesChecked = false;                 // the files were checked against the manifest's build already
    std::string storePath;                     // "" keeps the store in memory only
    std::function<void()> storeWritten;        // after each flush that wrote storePath; may be empty
    std::string storeUnkept;                   // why a store file was wanted and none can be had; "" if none
    std::unique_ptr<AudioDriver> audioDriver;  // null: a silent RecordingAudioDriver
    std::uint32_t seed = 1;                    // particle random numbers
    // Whether every file the scene of this name needs is there; asked when
    // a change to it is requested and then each frame while it waits.
    // Empty: every file is always there.
    std::function<bool(const std::string& sceneName)> sceneReady;
};

class Director {
public:
    explicit Director(DirectorSettings settings);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The director made last and not yet destroyed; null when there is none.
    static Director* current();

    Size visibleSize() const { return visibleSize_; }
    // Always the origin: the whole visible area is the game's.
    Vec2 visibleOrigin() const { return {}; }

    // Seconds between frames; the game run steps the game by this.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }
    // Holds the game: time goes on, but no call, action or frame runs.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Frame rate shown by the backend (in the window title on the desktop).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayingStats() const { return displayStats_; }

    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view) { view_ = std::move(view); }

    // The first scene; it starts at once, without a transition.
    void runWithScene(std::unique_ptr<Scene> scene);
    // A plain scene replaces the running one at the end of the frame; a
    // TransitionScene (transition.h) replaces it through its animation.
    // Returns false, and destroys the scene, when an earlier request waits.
    bool replaceScene(std::unique_ptr<Scene> scene);
    // The same with the scene named sceneName made by `build`, which runs
    // only when the request is taken, and not before the scene's files are
    // ready:
    //   director->replaceScene("Home", [] { return fadeThroughBlack(1.0, Home::createScene()); });
    bool replaceScene(const std::string& sceneName, std::function<std::unique_ptr<Scene>()> build);
    // True while a requested scene waits for its files: the game holds.
    bool isWaitingForFiles() const { return static_cast<bool>(waitingBuild_); }
    // The scene that touches go to: null while a transition runs.
    Scene* runningScene() const;
    // The scene shown: the running scene, or the transition's incoming one.
    Scene* shownScene() const;
    bool isInTransition() const { return transition_ != nullptr; }

    // Seconds of game time since the director was made.
    double time() const { return time_; }
    // One frame: actions, due calls, frame updates, the transition, and
    // then any scene change that was asked for. While the game waits for
    // files, a frame does nothing until they are there.
    void tick(double dt);
    // A finger's event at a point in the screen's space (points, y up).
    void handleTouch(TouchPhase phase, int id, Vec2 location);
    // What the frame shows, in drawing order, without what opaque pictures
    // hide (DrawList::dropHidden).
    void buildDrawList(DrawList& drawList);

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actionManager_; }
    TouchDispatcher& touchDispatcher() { return touchDispatcher_; }
    TextureCache& textureCache() { return textureCache_; }
    ParticleConfigCache& particleConfigs() { return particleConfigs_; }
    AudioEngine& audio() { return audio_; }
    KeyValueStore& store() { return store_; }
    Random& random() { return random_; }

private:
    void startRequestedScene();
    bool takeWaitingRequest();
    void dropPendingCalls(Node& tree);

    Size visibleSize_;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool displayStats_ = false;
    double time_ = 0;

    // Services first: the scenes below are destroyed before them.
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    TextureCache textureCache_;
    ParticleConfigCache particleConfigs_;
    AudioEngine audio_;
    KeyValueStore store_;
    Random random_;
    std::unique_ptr<View> view_;

    std::unique_ptr<Scene> running_;
    std::unique_ptr<TransitionScene> transition_;
    std::unique_ptr<Scene> requested_;
    std::function<bool(const std::string&)> sceneReady_;
    std::string waitingSceneName_;
    std::function<std::unique_ptr<Scene>()> waitingBuild_;
};

}  // namespace engine
