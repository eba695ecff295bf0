// Replay files: parsing, their errors, and touches delivered at their times.
#include "engine/replay.h"

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"

using namespace engine;

namespace {

std::vector<ReplayEvent> parse(const std::string& text, std::string* error) {
    std::vector<ReplayEvent> events;
    *error = "";
    if (!parseReplay(text, &events, error)) events.clear();
    return events;
}

TEST(Replay, ReadsEventsWithCommentsFingersAndOrderByTime) {
    std::string error;
    const auto events =
        parse("# a comment\n\n0.5 down 100 200\n0.25 move 1.5 2.5 3 # trailing\n0.5 up 100 200\n", &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].time, 0.25);
    EXPECT_EQ(events[0].phase, TouchPhase::Moved);
    EXPECT_EQ(events[0].finger, 3);
    EXPECT_EQ(events[0].design, Vec2(1.5f, 2.5f));
    // Equal times keep their order: down stays before up.
    EXPECT_EQ(events[1].phase, TouchPhase::Began);
    EXPECT_EQ(events[2].phase, TouchPhase::Ended);
    EXPECT_EQ(events[1].finger, 0);
}

TEST(Replay, BadLinesNameTheirLineNumber) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"0.5 down 1 2\nsoon down 1 2\n", "line 2: time"},
        {"-1 down 1 2\n", "line 1: time"},
        {"0.5 press 1 2\n", "line 1: event must be down, move or up"},
        {"# header\n0.5 down 1\n", "line 2: expected X and Y"},
        {"0.5 down 1 2 0 extra\n", "line 1: unexpected \"extra\""},
        {"0.5 down 1 2 1.5\n", "line 1: finger \"1.5\" is not a whole number from 0 to 99"},
        {"0.5 down 1 2 -1\n", "line 1: finger \"-1\""},
        {"0.5 down 1 2 100\n", "line 1: finger \"100\""},
        {"\n0.5 down 1 2 99999999999\n", "line 2: finger \"99999999999\""},
        {"0.5 down 1 2 two\n", "line 1: finger \"two\""},
        // A place scaled to the window must stay a number: 3e38 times a
        // ratio is infinite, and a tool dragged there lands nowhere.
        {"0.5 down 3e38 2\n", "line 1: X and Y must lie within 1000000 design units"},
        {"0.5 move 1 -1000001\n", "line 1: X and Y must lie within"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(parse(c.text, &error).empty()) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
    }
}

// Places read back as the very same numbers, written no longer than needed:
// a touch recorded at one size must land on the same pixel when replayed.
TEST(Replay, RecordedLinesReadBackTheSame) {
    const struct {
        ReplayEvent event;
        const char* line;
    } cases[] = {
        {{1.25, TouchPhase::Moved, {384.5f, 12}, 2}, "1.250 move 384.5 12 2"},
        {{0, TouchPhase::Began, {301 * 768 / 600.0f, 799 * 1024 / 800.0f}, 0}, "0.000 down 385.28 1022.72 0"},
        {{3, TouchPhase::Ended, {1.0f / 3, -250}, 99}, nullptr},
    };
    for (const auto& c : cases) {
        const std::string line = formatReplayEvent(c.event);
        if (c.line) {
            EXPECT_EQ(line, c.line);
        }
        std::string error;
        const auto events = parse(line + "\n", &error);
        ASSERT_EQ(events.size(), 1u) << error;
        EXPECT_EQ(events[0].time, c.event.time);
        EXPECT_EQ(events[0].phase, c.event.phase);
        EXPECT_EQ(events[0].design, c.event.design) << line;
        EXPECT_EQ(events[0].finger, c.event.finger);
    }
}

// A touch recorded in a frame plays in that frame again, never in the one
// before or after, so a down and its up in neighbouring frames stay apart.
// The clock is summed as the director sums it.
TEST(Replay, RecordedTimesPlayInTheFrameTheyCameIn) {
    std::string error;
    double before = 0, clock = 0;
    for (int frame = 1; frame <= 10 * 60 * 60; ++frame) {
        before = clock;
        clock += 1.0 / 60;
        const auto events = parse(formatReplayEvent({clock, TouchPhase::Began, {}, 0}) + "\n", &error);
        ASSERT_EQ(events.size(), 1u) << error;
        ASSERT_LE(events[0].time, clock + 1e-6) << "frame " << frame << " plays later";
        ASSERT_GT(events[0].time, before + 1e-6) << "frame " << frame << " plays earlier";
    }
}

// A layer that claims every touch and notes when and where it came.
class TouchLog : public Layer {
public:
    struct Heard {
        double time;
        TouchPhase phase;
        Vec2 location;
    };
    std::vector<Heard> heard;

    bool init() override {
        Layer::init();
        auto listener = TouchListener::create();
        listener->onTouchBegan = [this](Touch* t, TouchEvent* e) {
            note(t, e);
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, TouchEvent* e) { note(t, e); };
        listener->onTouchEnded = [this](Touch* t, TouchEvent* e) { note(t, e); };
        Director::current()->touchDispatcher().addListener(std::move(listener), this);
        return true;
    }
    void note(Touch* touch, TouchEvent* event) {
        heard.push_back({Director::current()->time(), event->phase, touch->location()});
    }
};

TEST(Replay, TouchesArriveAtTheirGameTimeInPoints) {
    DirectorSettings settings;
    settings.visibleSize = {384, 512};  // half the design size
    Director director(std::move(settings));
    auto scene = Scene::create();
    auto layer = std::make_unique<TouchLog>();
    layer->init();
    TouchLog* log = scene->addChild(std::move(layer));
    director.runWithScene(std::move(scene));

    std::string error;
    ReplayPlayer player(parse("0.5 down 768 1024\n1.0 move 384 512\n2.0 up 0 0\n", &error));
    const double frame = 1.0 / 60;
    for (int i = 0; i < 150; ++i) {
        player.deliverDue(director);
        director.tick(frame);
    }
    ASSERT_EQ(log->heard.size(), 3u);
    EXPECT_NEAR(log->heard[0].time, 0.5, 1e-9);
    EXPECT_NEAR(log->heard[1].time, 1.0, 1e-9);
    EXPECT_NEAR(log->heard[2].time, 2.0, 1e-9);
    EXPECT_EQ(log->heard[0].location, Vec2(384, 512));
    EXPECT_EQ(log->heard[1].location, Vec2(192, 256));
    EXPECT_TRUE(player.finished());
}

}  // namespace
