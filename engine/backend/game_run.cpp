#include "engine/backend/game_run.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/application.h"
#include "engine/backend/run_stats.h"
#include "engine/backend/run_timetable.h"
#include "engine/director.h"
#include "engine/languages.h"
#include "engine/log.h"
#include "engine/printable_line.h"
#include "engine/scene.h"
#include "engine/scene_dump.h"
#include "engine/view.h"

namespace engine {

namespace {
std::string sizeText(Size size) {
    return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

// After a stall (a dragged window, a busy machine) at most this many ticks
// are owed: the game slows down instead of racing through the lost time.
constexpr int kMostTicksAFrame = 4;
}  // namespace

GameRun::GameRun(Platform platform, RunOptions options, StartUpHook startUp)
    : draws_(static_cast<bool>(platform.renderer.draw)),
      onVirtualClock_(!platform.clock),
      platform_(withDefaults(std::move(platform), options)),
      options_(std::move(options)),
      startUp_(std::move(startUp)) {}

GameRun::~GameRun() {
    stats_.reset();
    timetable_.reset();
    director_.reset();
}

bool GameRun::open() {
    startUp_();
    settleLanguage(options_.language, platform_.preferredLanguages);
    logVisibleSize();
    Application* app = Application::instance();
    app->setOpenLink(platform_.openLink);
    app->initContextAttributes();
    if (!platform_.openSurface(View::contextAttributes())) {
        exitCode_ = 1;
        return false;
    }

    DirectorSettings settings;
    settings.visibleSize = platform_.visibleSize;
    settings.assetRoot = platform_.assetRoot;
    settings.filesChecked = platform_.filesChecked;
    settings.storePath = platform_.store.path;
    settings.storeWritten = platform_.store.written;
    settings.storeUnkept = platform_.store.unkept;
    settings.audioDriver = platform_.openAudio(settings.assetRoot);
    settings.seed = options_.seed;
    settings.sceneReady = platform_.sceneReady;
    director_ = std::make_unique<Director>(std::move(settings));
    if (!platform_.viewTitle.empty()) director_->setView(View::create(platform_.viewTitle));

    timetable_ = std::make_unique<RunTimetable>(options_, *director_, [this](Image* image) {
        director_->buildDrawList(drawList_);
        return platform_.renderer.capture(drawList_, image);
    });
    std::string error;
    if (!timetable_->open(&error)) {
        std::fprintf(stderr, "pedimora: %s\n", printableLine(error).c_str());
        exitCode_ = RunTimetable::kBadFileExit;
        return false;
    }
    // The screen is --size's, the game letterboxed within it; without one
    // the game fills the platform's screen.
    const Size visible = director_->visibleSize();
    if (options_.stats)
        stats_ = std::make_unique<RunStats>(visible, options_.sizeNamed ? options_.size : visible, stdout);
    return true;
}

// "size: 1152x1536", and when --size asked for another shape, which.
void GameRun::logVisibleSize() const {
    const Size visible = platform_.visibleSize;
    std::string line = "size: " + sizeText(visible);
    if (options_.sizeNamed && !(options_.size == visible))
        line += ", the nearest of the game's shapes (3:4 to 9:16) within --size " + sizeText(options_.size);
    logSetting("%s", line.c_str());
}

void GameRun::launch() {
    Application::instance()->didFinishLaunching();
    const View* view = director_->view();
    platform_.showSurface(view ? view->title() : "");
    show();
    if (stats_) stats_->firstFramePresented();
    timetable_->afterFrame();
    if (!onVirtualClock_) lastClock_ = platform_.clock();
}

Frame GameRun::runFrame() {
    if (ended()) return end();
    const int due = ticksDue();
    const double before = director_->time();
    for (int tick = 0; tick < due && !timetable_->finished(); ++tick) step();
    // A game that waits for files stands still: its last frame still shows.
    if (director_->time() == before) return Frame::Waited;
    show();
    return ended() ? end() : Frame::Shown;
}

Frame GameRun::end() {
    timetable_->end();
    return Frame::Ended;
}

int GameRun::ticksDue() {
    if (onVirtualClock_) return 1;
    const double now = platform_.clock();
    const double elapsed = now - lastClock_;
    lastClock_ = now;
    const double interval = director_->animationInterval();
    if (!director_->isAnimating()) {
        owed_ = 0;
        return 0;
    }
    owed_ = std::min(owed_ + elapsed, interval * kMostTicksAFrame);
    int due = 0;
    while (owed_ >= interval) {
        owed_ -= interval;
        ++due;
    }
    return due;
}

void GameRun::step() {
    timetable_->beforeFrame();
    director_->tick(director_->animationInterval());
    timetable_->afterFrame();
    if (!stats_) return;
    const Scene* shown = director_->shownScene();
    const std::string name = shown ? shown->name() : "none";
    stats_->tickStepped(director_->time(), director_->isInTransition() ? ">" + name : name);
}

void GameRun::show() {
    if (draws_ || stats_) director_->buildDrawList(drawList_);
    platform_.renderer.draw(drawList_);
    if (stats_) stats_->frameShown(drawList_, draws_);
    platform_.renderer.present();
}

bool GameRun::ended() const { return quit_ || timetable_->finished(); }

void GameRun::touch(TouchPhase phase, int finger, Vec2 location) {
    // A game waiting for files takes no touch, so a recording holds none.
    if (director_->isWaitingForFiles()) return;
    timetable_->recordTouch(phase, finger, location);
    director_->handleTouch(phase, finger, location);
}

void GameRun::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    Application::instance()->didEnterBackground();
}

void GameRun::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    Application::instance()->willEnterForeground();
}

void GameRun::quit() { quit_ = true; }

double GameRun::gameTime() const { return director_->time(); }

std::string GameRun::shownSceneDump() const {
    const Scene* scene = director_->shownScene();
    return scene ? dumpSceneJson(*scene, director_->visibleSize()) : "null";
}

bool GameRun::showsFrameRate() const { return director_->isDisplayingStats(); }

int GameRun::exitCode() const {
    if (exitCode_ == 0 && timetable_ && timetable_->outputFailed()) return RunTimetable::kFailedOutputExit;
    return exitCode_;
}

int runGame(Platform platform, const RunOptions& options, const StartUpHook& startUp) {
    GameRun run(std::move(platform), options, startUp);
    if (!run.open()) return run.exitCode();
    run.launch();
    while (run.runFrame() != Frame::Ended) {
    }
    return run.exitCode();
}

}  // namespace engine
