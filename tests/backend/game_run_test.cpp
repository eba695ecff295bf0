// The game run on a platform made of recording hooks: the launch order,
// frames that step every due tick and draw once, the clock, the background,
// the end of a run, and the events a backend pushes. How to write a backend
// against the contract, by example.
#include "engine/backend/game_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "tests/backend/game_run_director.h"
#include "tests/engine/engine_fixture.h"

using namespace engine;

namespace engine {
void PrintTo(Frame frame, std::ostream* out) {
    *out << (frame == Frame::Waited ? "Waited" : frame == Frame::Shown ? "Shown" : "Ended");
}
}  // namespace engine

namespace {

constexpr double kTick = 1.0 / 60;
// Clock steps are given in ticks and halves: a whole number of ticks summed
// on a clock in floating point may fall a hair short of the last one.

// An application that says what was asked of it.
class LoggingApp : public Application {
public:
    explicit LoggingApp(std::vector<std::string>* calls) : calls_(calls) {}
    void initContextAttributes() override {
        calls_->push_back("context attributes");
        View::setContextAttributes({5, 6, 5, 0, 16, 0});
    }
    bool didFinishLaunching() override {
        calls_->push_back("launch finished");
        Director::current()->runWithScene(Scene::create());
        return true;
    }
    void didEnterBackground() override {
        calls_->push_back("background");
        Director::current()->stopAnimation();
    }
    void willEnterForeground() override {
        calls_->push_back("foreground");
        Director::current()->startAnimation();
    }

private:
    std::vector<std::string>* calls_;
};

class GameRunTest : public ::testing::Test {
protected:
    ~GameRunTest() override {
        run.reset();
        delete Application::instance();
    }

    // Every hook filled in, each writing down that it was called (and the
    // director's time, for the drawing hooks), on a clock the test moves.
    Platform recordingPlatform() {
        Platform platform;
        platform.assetRoot = folder.path().string();
        platform.openSurface = [this](const ContextAttributes& attributes) {
            calls.push_back("surface " + std::to_string(attributes.redBits) +
                            std::to_string(attributes.greenBits) + std::to_string(attributes.depthBits));
            return surfaceOpens;
        };
        platform.openAudio = [this](const std::string& root) {
            calls.push_back(root == folder.path().string() ? "audio" : "audio under " + root);
            return nullptr;
        };
        platform.viewTitle = "phone";
        platform.showSurface = [this](const std::string& title) { calls.push_back("show " + title); };
        platform.renderer.draw = [this](const DrawList&) { calls.push_back("draw " + now()); };
        platform.renderer.present = [this] { calls.push_back("present"); };
        platform.renderer.capture = [this](const DrawList&, Image* image) {
            calls.push_back("capture " + now());
            image->width = image->height = 1;
            image->pixels.assign(4, 255);
            return true;
        };
        platform.clock = [this] { return clock; };
        return platform;
    }

    // A launched run, its calls so far forgotten; a run already there ends.
    void start(Platform platform, RunOptions options = {}) {
        if (run) {
            run.reset();
            delete Application::instance();
        }
        run = std::make_unique<GameRun>(std::move(platform), std::move(options), [this] {
            calls.push_back("start-up");
            new LoggingApp(&calls);
        });
        ASSERT_TRUE(run->open());
        run->launch();
        calls.clear();
    }

    std::string now() const {
        return std::to_string(static_cast<int>(Director::current()->time() / kTick + 0.5));
    }
    int ticks() const { return static_cast<int>(GameRunDirector::of(*run).time() / kTick + 0.5); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0;
        return n;
    }

    TemporaryFolder folder;
    std::vector<std::string> calls;
    bool surfaceOpens = true;
    double clock = 100;  // the platform's clock need not start at 0
    std::unique_ptr<GameRun> run;
};

TEST_F(GameRunTest, LaunchesInOrderAndPresentsTheFirstFrameAtOnce) {
    run = std::make_unique<GameRun>(recordingPlatform(), RunOptions(), [this] {
        calls.push_back("start-up");
        new LoggingApp(&calls);
    });
    ASSERT_TRUE(run->open());
    run->launch();
    EXPECT_EQ(calls, (std::vector<std::string>{"start-up", "context attributes", "surface 5616", "audio",
                                               "launch finished", "show phone", "draw 0", "present"}));
    EXPECT_EQ(GameRunDirector::of(*run).view()->title(), "phone");
    EXPECT_EQ(ticks(), 0);
}

TEST_F(GameRunTest, WithoutASurfaceTheRunEndsBeforeTheDirector) {
    surfaceOpens = false;
    GameRun failing(recordingPlatform(), RunOptions(), [this] { new LoggingApp(&calls); });
    EXPECT_FALSE(failing.open());
    EXPECT_EQ(failing.exitCode(), 1);
    EXPECT_EQ(Director::current(), nullptr);
}

TEST_F(GameRunTest, AReplayThatCannotBeReadEndsTheRunAsABadArgument) {
    RunOptions options;
    options.replayPath = folder.file("missing.replay");
    GameRun failing(Platform(), options, [this] { new LoggingApp(&calls); });
    EXPECT_FALSE(failing.open());
    EXPECT_EQ(failing.exitCode(), 2);
}

// Drawing every tick and showing only the last wasted two to four frames in
// each one shown on a large window; a frame now draws once, after its ticks.
TEST_F(GameRunTest, AFrameStepsEveryTickDueAndDrawsOnce) {
    start(recordingPlatform());
    const struct {
        double elapsedTicks;
        Frame frame;
        int ticksStepped;
    } frames[] = {
        {0.4, Frame::Waited, 0},  // not yet due: nothing drawn
        {0.7, Frame::Shown, 1},   // the two add up to one, and a little over
        {3.0, Frame::Shown, 3},   // a slow frame catches up
        {30, Frame::Shown, 4},    // after a stall, no more than four
        {1.5, Frame::Shown, 1},   // and the stall is not owed later
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.elapsedTicks);
        calls.clear();
        const int before = ticks();
        clock += f.elapsedTicks * kTick;
        EXPECT_EQ(run->runFrame(), f.frame);
        EXPECT_EQ(ticks() - before, f.ticksStepped);
        if (f.frame == Frame::Shown)
            EXPECT_EQ(calls, (std::vector<std::string>{"draw " + now(), "present"}));
        else
            EXPECT_TRUE(calls.empty());
    }
}

TEST_F(GameRunTest, OnTheVirtualClockEveryFrameIsOneTick) {
    Platform platform = recordingPlatform();
    platform.clock = nullptr;
    start(std::move(platform));
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(run->runFrame(), Frame::Shown);
        EXPECT_EQ(ticks(), frame);
    }
}

TEST_F(GameRunTest, InTheBackgroundNoTickIsDueOrOwed) {
    start(recordingPlatform());
    run->enterBackground();
    run->enterBackground();  // a repeated event is ignored
    clock += 2.0;
    EXPECT_EQ(run->runFrame(), Frame::Waited);
    EXPECT_EQ(ticks(), 0);
    run->enterForeground();
    run->enterForeground();
    clock += 1.5 * kTick;
    EXPECT_EQ(run->runFrame(), Frame::Shown);
    EXPECT_EQ(ticks(), 1) << "the time in the background is not caught up";
    EXPECT_EQ(count("background"), 1);
    EXPECT_EQ(count("foreground"), 1);
}

// A scene change to a screen whose files have not come holds the game: its
// frames step no time and draw nothing until the files are there.
TEST_F(GameRunTest, WhileAScreenWaitsForItsFilesNoFrameIsDrawn) {
    bool filesHere = false;
    Platform platform = recordingPlatform();
    platform.sceneReady = [&filesHere](const std::string&) { return filesHere; };
    start(std::move(platform));
    GameRunDirector::of(*run).replaceScene("Next", [] { return Scene::create(); });
    for (int frame = 0; frame < 3; ++frame) {
        clock += 1.5 * kTick;
        EXPECT_EQ(run->runFrame(), Frame::Waited);
    }
    EXPECT_EQ(count("draw"), 0);
    EXPECT_EQ(ticks(), 0);
    filesHere = true;
    clock += 1.5 * kTick;
    EXPECT_EQ(run->runFrame(), Frame::Shown);
    EXPECT_EQ(count("draw"), 1);
}

// A screenshot shows the tick it names, also when that tick is not the
// last of its frame; the frame is still drawn once for the screen.
TEST_F(GameRunTest, AScreenshotIsCapturedRightAfterTheTickItNames) {
    RunOptions options;
    options.screenshots = {{2 * kTick, folder.file("shot.png")}};
    options.until = 4 * kTick;
    start(recordingPlatform(), options);
    clock += 3.5 * kTick;
    EXPECT_EQ(run->runFrame(), Frame::Shown);
    EXPECT_EQ(calls, (std::vector<std::string>{"capture 2", "draw 3", "present"}));
    EXPECT_TRUE(std::filesystem::exists(folder.file("shot.png")));
}

TEST_F(GameRunTest, TheRunEndsAtUntilOrWhenTheBackendQuits) {
    RunOptions options;
    options.until = 2 * kTick;
    start(recordingPlatform(), options);
    clock += 10 * kTick;
    EXPECT_EQ(run->runFrame(), Frame::Ended);
    EXPECT_EQ(ticks(), 2) << "no tick past the end";
    EXPECT_EQ(calls, (std::vector<std::string>{"draw 2", "present"})) << "the last frame is shown";
    EXPECT_EQ(run->runFrame(), Frame::Ended);
    EXPECT_EQ(run->exitCode(), 0);

    start(recordingPlatform());
    run->quit();
    clock += 1.5 * kTick;
    EXPECT_EQ(run->runFrame(), Frame::Ended);
    EXPECT_EQ(ticks(), 0);
}

TEST_F(GameRunTest, APushedTouchIsRecordedAtTheTimeOfItsFrame) {
    RunOptions options;
    options.size = {384, 512};  // half the design size: points are half design units
    options.recordPath = folder.file("touches.replay");
    start(recordingPlatform(), options);
    clock += 3.5 * kTick;
    run->runFrame();
    run->touch(TouchPhase::Began, 2, {100, 50});
    std::ifstream recorded(options.recordPath);
    const std::string text{std::istreambuf_iterator<char>(recorded), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("0.050 down 200 100 2\n"), std::string::npos) << text;
}

// A platform whose screen has a shape of its own (the browser's window)
// gives the game its size, unless the command line names one, even the
// size that is also the default. A size of a shape the game does not play
// at plays at the largest of its shapes within it, and the run says so.
TEST_F(GameRunTest, TheVisibleSizeIsTheCommandLinesElseThePlatformsElseTheDefault) {
    const struct {
        Size platform;
        const char* named;
        Size visible;
        const char* logged;
    } cases[] = {
        {{}, nullptr, {600, 800}, "size: 600x800"},
        {{}, "720x1280", {720, 1280}, "size: 720x1280"},
        {{1170, 2080}, nullptr, {1170, 2080}, "size: 1170x2080"},
        {{1170, 2080}, "600x800", {600, 800}, "size: 600x800"},
        {{},
         "2048x1536",
         {1152, 1536},
         "size: 1152x1536, the nearest of the game's shapes (3:4 to 9:16) within --size 2048x1536"},
        {{1170, 2080},
         "390x844",
         {390, 693},
         "size: 390x693, the nearest of the game's shapes (3:4 to 9:16) within --size 390x844"},
    };
    std::vector<std::string> logged;
    setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    for (const auto& c : cases) {
        logged.clear();
        SCOPED_TRACE(c.named ? c.named : "no --size");
        std::vector<const char*> argv = {"pedimora"};
        if (c.named) argv.insert(argv.end(), {"--size", c.named});
        RunOptions options;
        std::string error;
        ASSERT_TRUE(parseRunOptions(static_cast<int>(argv.size()), argv.data(), &options, &error)) << error;
        Platform platform = recordingPlatform();
        platform.visibleSize = c.platform;
        start(std::move(platform), options);
        EXPECT_TRUE(run->visibleSize() == c.visible);
        EXPECT_TRUE(GameRunDirector::of(*run).visibleSize() == c.visible);
        EXPECT_NE(std::find(logged.begin(), logged.end(), c.logged), logged.end()) << c.logged;
    }
    setLogSink(nullptr);
}

TEST_F(GameRunTest, TheStoreAndTheLinksAreThePlatforms) {
    Platform platform = recordingPlatform();
    platform.store.path = folder.file("store.txt");
    platform.store.written = [this] { calls.push_back("store written"); };
    platform.openLink = [this](const std::string& url) {
        calls.push_back("open " + url);
        return true;
    };
    start(std::move(platform));
    GameRunDirector::of(*run).store().setInteger("LevelNo", 1);
    GameRunDirector::of(*run).store().flush();
    EXPECT_TRUE(Application::instance()->openURL("https://example.org/share"));
    EXPECT_EQ(calls, (std::vector<std::string>{"store written", "open https://example.org/share"}));

    start(Platform());
    EXPECT_FALSE(Application::instance()->openURL("https://example.org/share")) << "no way out by default";
}

}  // namespace

namespace {

// --stats measures the frames shown whether or not the platform draws them,
// and frames are still drawn once however many ticks they step.
TEST_F(GameRunTest, StatsMeasureEveryFrameShownDrawnOrNot) {
    RunOptions options;
    options.stats = true;
    options.until = 6 * kTick;
    for (const bool draws : {true, false}) {
        SCOPED_TRACE(draws ? "drawn" : "not drawn");
        Platform platform = recordingPlatform();
        if (!draws) platform.renderer.draw = nullptr;
        ::testing::internal::CaptureStdout();
        start(std::move(platform), options);
        clock += 2.5 * kTick;
        run->runFrame();
        clock += 4.5 * kTick;
        EXPECT_EQ(run->runFrame(), Frame::Ended);
        run.reset();  // the last line is printed when the run ends
        delete Application::instance();
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.rfind("stats first-frame ", 0), 0u) << printed;
        EXPECT_NE(printed.find("\nstats 0.00-0.10 "), std::string::npos) << printed;
        EXPECT_NE(printed.find(draws ? " ticks 6 frames 3 drawn 3 " : " ticks 6 frames 3 drawn 0 "),
                  std::string::npos)
            << printed;
    }
}

}  // namespace
