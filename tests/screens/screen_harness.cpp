#include "screen_harness.h"

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "engine/trace.h"
#include "engine/view.h"

using namespace engine;

ScreenHarness::ScreenHarness(Size visibleSize) {
    LegNo = 0;
    MUSIC = 1;
    setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    setTraceSink([this](const std::string& line) { traceLines_.push_back(line); });
    bridge::setCurrent(&bridge_);
    auto audio = std::make_unique<RecordingAudioDriver>();
    audio_ = audio.get();
    DirectorSettings settings;
    settings.visibleSize = visibleSize;
    settings.assetRoot = PEDIMORA_ASSET_DIR;
    settings.audioDriver = std::move(audio);
    director_ = std::make_unique<Director>(std::move(settings));
    director_->setView(View::create("headless"));
}

ScreenHarness::~ScreenHarness() {
    director_.reset();
    bridge::setCurrent(nullptr);
    setLogSink({});
    setTraceSink({});
}

void ScreenHarness::launch() { app_.didFinishLaunching(); }

void ScreenHarness::run(std::unique_ptr<Scene> scene) { director_->runWithScene(std::move(scene)); }

void ScreenHarness::step(double seconds) { stepFrames(static_cast<int>(seconds / kFrame + 0.5)); }

void ScreenHarness::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) director_->tick(kFrame);
}

Vec2 ScreenHarness::toPoints(float x, float y) const { return designToPoints({x, y}, director_->visibleSize()); }

void ScreenHarness::touchDown(float x, float y, int finger) {
    director_->handleTouch(TouchPhase::Began, finger, toPoints(x, y));
}

void ScreenHarness::touchMove(float x, float y, int finger) {
    director_->handleTouch(TouchPhase::Moved, finger, toPoints(x, y));
}

void ScreenHarness::touchUp(float x, float y, int finger) {
    director_->handleTouch(TouchPhase::Ended, finger, toPoints(x, y));
}

void ScreenHarness::tap(float x, float y) {
    touchDown(x, y);
    touchUp(x, y);
}

std::string ScreenHarness::runningSceneName() const {
    const Scene* scene = director_->runningScene();
    return scene ? scene->name() : "";
}

Node* ScreenHarness::find(const std::string& member) const {
    std::function<Node*(Node*)> search = [&](Node* node) -> Node* {
        if (node->name() == member) return node;
        for (Node* child : node->children())
            if (Node* found = search(child)) return found;
        return nullptr;
    };
    Scene* scene = director_->shownScene();
    return scene ? search(scene) : nullptr;
}

Vec2 ScreenHarness::designPosition(const Node* node) const {
    return pointsToDesign(node->position(), director_->visibleSize());
}

Vec2 ScreenHarness::designCentre(const Node* node) const {
    const Size size = node->contentSize();
    return pointsToDesign(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)), director_->visibleSize());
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
