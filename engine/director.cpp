#include "engine/director.h"

#include "engine/draw_list.h"
#include "engine/recording_audio_driver.h"
#include "engine/scene.h"
#include "engine/trace.h"
#include "engine/transition.h"

namespace engine {

namespace {
Director* currentDirector = nullptr;

std::unique_ptr<AudioDriver> orSilent(std::unique_ptr<AudioDriver> driver) {
    return driver ? std::move(driver) : std::make_unique<RecordingAudioDriver>();
}
}  // namespace

Director::Director(DirectorSettings settings)
    : visibleSize_(settings.visibleSize),
      textureCache_(settings.assetRoot, settings.filesChecked),
      particleConfigs_(settings.assetRoot),
      audio_(orSilent(std::move(settings.audioDriver))),
      store_(settings.storeUnkept.empty()
                 ? KeyValueStore(settings.storePath, std::move(settings.storeWritten))
                 : KeyValueStore::unkept(settings.storeUnkept)),
      random_(settings.seed),
      sceneReady_(std::move(settings.sceneReady)) {
    currentDirector = this;
}

Director::~Director() {
    // Scenes refer to the services while they are destroyed: end them first.
    requested_.reset();
    transition_.reset();
    running_.reset();
    if (currentDirector == this) currentDirector = nullptr;
}

Director* Director::current() { return currentDirector; }

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_ || transition_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    running_->onEnter();
    trace("scene %s", running_->name().c_str());
}

bool Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (requested_ || waitingBuild_) return false;
    requested_ = std::move(scene);
    return true;
}

bool Director::replaceScene(const std::string& sceneName, std::function<std::unique_ptr<Scene>()> build) {
    if (requested_ || waitingBuild_) return false;
    if (!sceneReady_ || sceneReady_(sceneName)) return replaceScene(build());
    trace("wait-files %s", sceneName.c_str());
    waitingSceneName_ = sceneName;
    waitingBuild_ = std::move(build);
    return true;
}

// Builds and starts the waiting scene once its files are there, still at
// the time the game stopped, so that everything after goes as it would have
// without the wait.
bool Director::takeWaitingRequest() {
    if (!sceneReady_(waitingSceneName_)) return false;
    const auto build = std::move(waitingBuild_);
    waitingBuild_ = nullptr;
    requested_ = build();
    startRequestedScene();
    return true;
}

Scene* Director::runningScene() const { return transition_ ? nullptr : running_.get(); }

Scene* Director::shownScene() const { return transition_ ? transition_->incoming() : running_.get(); }

void Director::tick(double dt) {
    if (waitingBuild_ && !takeWaitingRequest()) return;
    time_ += dt;
    if (!animating_) return;
    // Actions first: an action that a due call starts now has run no time
    // yet, and takes its first step on the next frame.
    actionManager_.update(dt);
    scheduler_.tick(dt);
    if (transition_) {
        transition_->advance(dt);
        if (transition_->isFinished()) {
            running_ = transition_->finish();
            transition_.reset();
            textureCache_.releaseUnused();
            trace("scene %s", running_->name().c_str());
        }
    }
    startRequestedScene();
}

void Director::startRequestedScene() {
    if (!requested_ || transition_) return;
    std::unique_ptr<Scene> next = std::move(requested_);
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    if (transition == nullptr) {
        trace("replace %s none 0.0", next->name().c_str());
        if (running_) running_->onExit();
        running_ = std::move(next);
        textureCache_.releaseUnused();
        running_->onEnter();
        trace("scene %s", running_->name().c_str());
        return;
    }
    trace("replace %s %s %.1f", transition->name().c_str(), transition->kindName(), transition->duration());
    if (running_) dropPendingCalls(*running_);
    next.release();
    transition_.reset(transition);
    transition_->begin(std::move(running_));
}

void Director::dropPendingCalls(Node& tree) {
    scheduler_.cancelAll(&tree);
    for (Node* child : tree.children()) dropPendingCalls(*child);
}

void Director::handleTouch(TouchPhase phase, int id, Vec2 location) {
    const bool playing = animating_ && !waitingBuild_;
    touchDispatcher_.dispatch(phase, id, location, playing ? runningScene() : nullptr);
}

void Director::buildDrawList(DrawList& drawList) {
    drawList.clear(Rect(0, 0, visibleSize_.width, visibleSize_.height));
    Node* root = transition_ ? static_cast<Node*>(transition_.get()) : running_.get();
    if (root) root->visit(drawList, AffineTransform::identity());
    drawList.dropHidden();
}

}  // namespace engine
