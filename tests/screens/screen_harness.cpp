#include "screen_harness.h"

#include <algorithm>
#include <functional>

#include "app/start_up.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/trace.h"

using namespace engine;

ScreenHarness::ScreenHarness(Size visibleSize, HarnessFiles files) {
    LegNo = 0;
    MUSIC = 1;
    setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    setTraceSink([this](const std::string& line) { traceLines_.push_back(line); });
    bridge::setCurrent(&bridge_);
    Platform platform;
    platform.assetRoot = files.assetRoot;
    platform.sceneReady = std::move(files.sceneReady);
    platform.viewTitle = "headless";
    platform.openAudio = [this](const std::string&) {
        auto audio = std::make_unique<RecordingAudioDriver>();
        audio_ = audio.get();
        return audio;
    };
    RunOptions options;
    options.size = visibleSize;
    options.replayPath = files.replayPath;
    run_ = std::make_unique<GameRun>(std::move(platform), std::move(options),
                                     [] { nativeStartUp(nullptr, nullptr); });
    const bool opened = run_->open();
    EXPECT_TRUE(opened) << "the harness's run did not open";
    app_ = Application::instance();
}

ScreenHarness::~ScreenHarness() {
    run_.reset();
    delete app_;
    bridge::setCurrent(nullptr);
    setLogSink({});
    setTraceSink({});
}

void ScreenHarness::launch() { run_->launch(); }

void ScreenHarness::run(std::unique_ptr<Scene> scene) { director().runWithScene(std::move(scene)); }

void ScreenHarness::step(double seconds) { stepFrames(static_cast<int>(seconds / kFrame + 0.5)); }

void ScreenHarness::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) run_->runFrame();
}

Vec2 ScreenHarness::toPoints(float x, float y) const {
    return designToPoints({x, y}, engine::GameRunDirector::of(*run_).visibleSize());
}

void ScreenHarness::touchDown(float x, float y, int finger) {
    run_->touch(TouchPhase::Began, finger, toPoints(x, y));
}

void ScreenHarness::touchMove(float x, float y, int finger) {
    run_->touch(TouchPhase::Moved, finger, toPoints(x, y));
}

void ScreenHarness::touchUp(float x, float y, int finger) {
    run_->touch(TouchPhase::Ended, finger, toPoints(x, y));
}

void ScreenHarness::tap(float x, float y) {
    touchDown(x, y);
    touchUp(x, y);
}

std::string ScreenHarness::runningSceneName() const {
    const Scene* scene = engine::GameRunDirector::of(*run_).runningScene();
    return scene ? scene->name() : "";
}

Node* ScreenHarness::find(const std::string& member) const {
    std::function<Node*(Node*)> search = [&](Node* node) -> Node* {
        if (node->name() == member) return node;
        for (Node* child : node->children())
            if (Node* found = search(child)) return found;
        return nullptr;
    };
    Scene* scene = engine::GameRunDirector::of(*run_).shownScene();
    return scene ? search(scene) : nullptr;
}

Vec2 ScreenHarness::designPosition(const Node* node) const {
    return pointsToDesign(node->position(), engine::GameRunDirector::of(*run_).visibleSize());
}

Vec2 ScreenHarness::designCentre(const Node* node) const {
    const Size size = node->contentSize();
    return pointsToDesign(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)),
                          engine::GameRunDirector::of(*run_).visibleSize());
}

Rect ScreenHarness::designBox(const Node* node) const {
    const Size size = node->contentSize();
    const Rect points = node->nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
    const Size visible = engine::GameRunDirector::of(*run_).visibleSize();
    const Vec2 origin = pointsToDesign(points.origin, visible);
    const Vec2 extent = pointsToDesign(Vec2(points.size.width, points.size.height), visible);
    return Rect(origin.x, origin.y, extent.x, extent.y);
}

void ScreenHarness::touchDownOn(const Node* node, int finger) {
    const Vec2 at = designCentre(node);
    touchDown(at.x, at.y, finger);
}

std::vector<std::string> ScreenHarness::tracedEvents() const {
    std::vector<std::string> events;
    for (const std::string& line : traceLines_) events.push_back(line.substr(line.find(' ') + 1));
    return events;
}

int ScreenHarness::countTraced(const std::string& event) const {
    const auto events = tracedEvents();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

void expectBurstAt(const ScreenHarness& game, const ParticleSystem* burst, Vec2 design) {
    const Vec2 at = game.designPosition(burst);
    EXPECT_NEAR(at.x, design.x, 0.01);
    EXPECT_NEAR(at.y, design.y, 0.01);
    EXPECT_GT(burst->particleCount(), 0u) << "no sparkles at " << design.x << ", " << design.y;
}
