// Scene changes through transitions, and holding the game.
#include "engine/director.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/transition.h"
#include "engine_fixture.h"

namespace {

using engine::Scene;
using engine::TouchPhase;
using SceneFactory = std::function<std::unique_ptr<Scene>(std::unique_ptr<Scene>)>;

// What happened to a probe node: when its call fired, whether it is gone.
// Shared, because a probe may outlive the test body inside the director.
struct ProbeRecord {
    double rangAt = -1;
    bool destroyed = false;
};
using Record = std::shared_ptr<ProbeRecord>;

class Probe : public engine::Node {
public:
    explicit Probe(Record record) : record_(std::move(record)) {}
    ~Probe() override { record_->destroyed = true; }
    void ring(float) { record_->rangAt = engine::Director::current()->time(); }

private:
    Record record_;
};

class DirectorTest : public EngineTest {
protected:
    DirectorTest() { runScene("Old"); }

    // A probe in `scene` whose ring is due in 0.5 s and that moves 60 points
    // right in 1 s.
    Probe* addProbe(Scene& scene, const Record& record) {
        Probe* probe = scene.addChild(std::make_unique<Probe>(record));
        probe->scheduleOnce(&Probe::ring, 0.5f);
        probe->runAction(engine::moveBy(1.0, {60, 0}));
        return probe;
    }
    // A listener on the scene itself that notes "SCENE PHASE".
    void listenTo(Scene& scene) {
        auto listener = engine::TouchListener::create();
        const std::string name = scene.name();
        listener->onTouchBegan = [this, name](engine::Touch*, engine::TouchEvent*) {
            heard.push_back(name + " began");
            return true;
        };
        listener->onTouchEnded = [this, name](engine::Touch*, engine::TouchEvent*) {
            heard.push_back(name + " ended");
        };
        director().touchDispatcher().addListener(std::move(listener), &scene);
    }
    void touch(TouchPhase phase) { director().handleTouch(phase, 0, {100, 100}); }

    Scene& oldScene() { return *director().runningScene(); }

    std::vector<std::string> heard;
};

std::unique_ptr<Scene> plain(std::unique_ptr<Scene> scene) { return scene; }
template <std::unique_ptr<engine::TransitionScene> (*make)(double, std::unique_ptr<Scene>), int tenths>
std::unique_ptr<Scene> through(std::unique_ptr<Scene> scene) {
    return make(tenths / 10.0, std::move(scene));
}

struct ReplaceCase {
    const char* name;
    SceneFactory wrap;
    const char* traced;     // the "replace New ..." event
    int frames;             // the transition's length in frames
    engine::Vec2 startsAt;  // where the new scene is when the transition starts
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class Replace : public DirectorTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Asked for before the first frame, the change starts at its end (0.017 s)
// and the new scene takes over when the transition's time is up.
TEST_P(Replace, TracesTheChangeAndTheNewSceneWhenItsTimeIsUp) {
    const ReplaceCase& c = GetParam();
    Scene* incoming = nullptr;
    {
        auto scene = namedScene("New");
        incoming = scene.get();
        director().replaceScene(c.wrap(std::move(scene)));
    }
    stepFrames(1);
    if (c.frames > 0) {
        EXPECT_TRUE(director().isInTransition());
        EXPECT_EQ(director().runningScene(), nullptr) << "touches go nowhere";
        EXPECT_EQ(director().shownScene(), incoming);
        EXPECT_EQ(incoming->position(), c.startsAt);
        stepFrames(c.frames - 1);
        EXPECT_TRUE(director().isInTransition());
        stepFrames(1);
    }
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().runningScene(), incoming);
    EXPECT_EQ(incoming->position(), engine::Vec2(0, 0));
    EXPECT_EQ(tracedEvents(), (std::vector<std::string>{"scene Old", c.traced, "scene New"}));
    EXPECT_NEAR(tracedTimeOf(c.traced), 0.017, 1e-9);
    EXPECT_NEAR(tracedTimeOf("scene New") - tracedTimeOf(c.traced), c.frames / 60.0, 0.0015);
}

INSTANTIATE_TEST_SUITE_P(Transitions, Replace,
                         ::testing::Values(ReplaceCase{"plain", plain, "replace New none 0.0", 0, {0, 0}},
                                           ReplaceCase{"fadeThroughBlack",
                                                       through<engine::fadeThroughBlack, 10>,
                                                       "replace New fade 1.0",
                                                       60,
                                                       {0, 0}},
                                           ReplaceCase{"moveInFromBottom",
                                                       through<engine::moveInFromBottom, 5>,
                                                       "replace New move-in-bottom 0.5",
                                                       30,
                                                       {0, -800}},
                                           ReplaceCase{"moveInFromRight",
                                                       through<engine::moveInFromRight, 3>,
                                                       "replace New move-in-right 0.3",
                                                       18,
                                                       {600, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, NoTouchReachesEitherSceneDuringATransition) {
    auto incoming = namedScene("New");
    listenTo(oldScene());
    listenTo(*incoming);
    touch(TouchPhase::Began);
    director().replaceScene(engine::fadeThroughBlack(1.0, std::move(incoming)));
    stepFrames(1);
    touch(TouchPhase::Ended);  // the finger that went down on the old scene
    touch(TouchPhase::Began);
    stepFrames(30);
    touch(TouchPhase::Ended);
    stepFrames(30);
    EXPECT_FALSE(director().isInTransition());
    touch(TouchPhase::Began);
    EXPECT_EQ(heard, (std::vector<std::string>{"Old began", "New began"}));
}

TEST_F(DirectorTest, TheOutgoingSceneLosesItsCallsAtOnceButPlaysItsActionsUntilItIsDestroyed) {
    auto record = std::make_shared<ProbeRecord>();
    Probe* probe = addProbe(oldScene(), record);
    director().replaceScene(engine::fadeThroughBlack(1.0, namedScene("New")));
    stepFrames(45);
    EXPECT_FALSE(probe->isScheduled(&Probe::ring));
    EXPECT_NEAR(probe->position().x, 45, 1e-3) << "its move goes on while it fades";
    stepFrames(15);
    EXPECT_FALSE(record->destroyed);
    stepFrames(1);
    EXPECT_TRUE(record->destroyed);
    EXPECT_EQ(record->rangAt, -1);
}

TEST_F(DirectorTest, TheIncomingScenesCallsAndActionsRunDuringTheTransition) {
    auto record = std::make_shared<ProbeRecord>();
    auto incoming = namedScene("New");
    Probe* probe = addProbe(*incoming, record);
    director().replaceScene(engine::moveInFromBottom(1.0, std::move(incoming)));
    stepFrames(31);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_NEAR(record->rangAt, 31 / 60.0, 1e-9) << "due 0.5 s after the transition began";
    EXPECT_NEAR(probe->position().x, 30, 1e-3);
}

TEST_F(DirectorTest, ARequestDuringATransitionWaitsForItAndTheFirstWins) {
    director().replaceScene(engine::fadeThroughBlack(1.0, namedScene("New")));
    stepFrames(10);
    EXPECT_TRUE(director().replaceScene(engine::moveInFromRight(0.5, namedScene("Waiting"))));
    stepFrames(10);
    auto refused = std::make_shared<ProbeRecord>();
    auto latest = namedScene("Latest");
    latest->addChild(std::make_unique<Probe>(refused));
    EXPECT_FALSE(director().replaceScene(engine::moveInFromRight(0.5, std::move(latest))));
    EXPECT_TRUE(refused->destroyed);
    stepFrames(100);
    EXPECT_EQ(tracedEvents(),
              (std::vector<std::string>{"scene Old", "replace New fade 1.0", "scene New",
                                        "replace Waiting move-in-right 0.5", "scene Waiting"}));
    EXPECT_NEAR(tracedTimeOf("replace Waiting move-in-right 0.5"), tracedTimeOf("scene New"), 1e-9);
    EXPECT_NEAR(tracedTimeOf("scene Waiting") - tracedTimeOf("scene New"), 0.5, 0.0015);
}

// Two navigations due in one frame: the one asked for first is taken, and
// the other's scene is never built, so nothing its making does happens.
TEST_F(DirectorTest, InOneFrameTheFirstRequestWinsAndARefusedBuilderIsNeverCalled) {
    int built = 0;
    const auto build = [&](const char* name) {
        return [&built, name] {
            ++built;
            return engine::fadeThroughBlack(1.0, namedScene(name));
        };
    };
    EXPECT_TRUE(director().replaceScene("First", build("First")));
    EXPECT_FALSE(director().replaceScene("Second", build("Second")));
    EXPECT_EQ(built, 1);
    stepFrames(61);
    EXPECT_EQ(tracedEvents(),
              (std::vector<std::string>{"scene Old", "replace First fade 1.0", "scene First"}));
    EXPECT_TRUE(director().replaceScene("Third", build("Third")))
        << "once the change has started, a new one is taken";
    EXPECT_EQ(built, 2);
}

// A scene whose files are still on their way is not built: the game stands
// still, its time, actions, calls and touches all held, and once the files
// are there it goes on from the moment it stopped, as if it had not waited.
TEST_F(DirectorTest, ASceneChangeWaitsForTheScenesFilesWithTheGameStandingStill) {
    auto record = std::make_shared<ProbeRecord>();
    Probe* probe = addProbe(oldScene(), record);
    listenTo(oldScene());
    stepFrames(12);
    scenesWaitingForFiles = {"New"};
    int built = 0;
    EXPECT_TRUE(director().replaceScene("New", [&] {
        ++built;
        return engine::fadeThroughBlack(1.0, namedScene("New"));
    }));
    EXPECT_FALSE(director().replaceScene(namedScene("Other"))) << "one request waits at a time";
    stepFrames(90);
    director().handleTouch(TouchPhase::Began, 0, {10, 10});
    EXPECT_TRUE(director().isWaitingForFiles());
    EXPECT_EQ(built, 0) << "building the scene would read its files";
    EXPECT_NEAR(director().time(), 12 / 60.0, 1e-9);
    EXPECT_NEAR(probe->position().x, 12, 1e-3);
    EXPECT_TRUE(heard.empty());

    scenesWaitingForFiles.clear();
    stepFrames(1);
    EXPECT_FALSE(director().isWaitingForFiles());
    EXPECT_EQ(built, 1);
    stepFrames(60);
    EXPECT_EQ(tracedEvents(),
              (std::vector<std::string>{"scene Old", "wait-files New", "replace New fade 1.0", "scene New"}));
    EXPECT_NEAR(tracedTimeOf("replace New fade 1.0"), 12 / 60.0, 1e-9)
        << "the change starts when it was asked for";
    EXPECT_NEAR(tracedTimeOf("scene New"), 72 / 60.0, 1e-9);
}

TEST_F(DirectorTest, ASceneChangeAskedForInAHandlerWaitsForTheEndOfTheFrame) {
    Scene* old = &oldScene();
    bool oldSceneStillRan = false;
    old->runAction(engine::sequence(engine::delay(0.1), engine::callback([&] {
                                        director().replaceScene(namedScene("New"));
                                        oldSceneStillRan =
                                            director().runningScene() == old && old->isRunning();
                                    })));
    stepFrames(6);
    EXPECT_TRUE(oldSceneStillRan);
    EXPECT_EQ(director().runningScene()->name(), "New");
    EXPECT_NEAR(tracedTimeOf("scene New"), 0.1, 0.001);
}

TEST_F(DirectorTest, StopAnimationHoldsCallsAndActionsWhileTimeGoesOn) {
    auto record = std::make_shared<ProbeRecord>();
    Probe* probe = addProbe(oldScene(), record);
    stepFrames(10);
    director().stopAnimation();
    stepFrames(60);
    EXPECT_NEAR(director().time(), 70 / 60.0, 1e-9);
    EXPECT_NEAR(probe->position().x, 10, 1e-3);
    EXPECT_EQ(record->rangAt, -1);
    director().startAnimation();
    stepFrames(20);
    EXPECT_NEAR(record->rangAt, 90 / 60.0, 1e-9) << "the held 60 frames did not count";
    EXPECT_NEAR(probe->position().x, 30, 1e-3);
}

// A node whose one-shot call starts a move.
class Starter : public engine::Node {
public:
    void start(float) { runAction(engine::moveTo(0.5, {60, 0})); }
};

// The call fires in the frame that reaches 0.5 s; the move it starts has run
// no time in that frame, and ends exactly at 1.0 s.
TEST_F(DirectorTest, AnActionStartedByADueCallBeginsAtThatCallsTime) {
    Starter* starter = oldScene().addChild(std::make_unique<Starter>());
    starter->scheduleOnce(&Starter::start, 0.5f);
    stepFrames(30);
    ASSERT_EQ(starter->numberOfRunningActions(), 1u);
    EXPECT_EQ(starter->position().x, 0);
    stepFrames(29);
    EXPECT_LT(starter->position().x, 60);
    stepFrames(1);
    EXPECT_NEAR(starter->position().x, 60, 1e-3);
}

}  // namespace
