// The game binary end to end: options, replays, the trace, screenshots and
// scene dumps of a headless run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "bridge/gate_rules.h"
#include "engine/image.h"
#include "engine/languages.h"
#include "run_binary.h"
#include "screens/stages/tool_table.h"
#include "tests/engine/engine_fixture.h"

namespace {

const std::string kReplays = std::string(PEDIMORA_SOURCE_DIR) + "/tests/replays/";

bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(PedimoraBinary, BadOptionsPrintUsageAndFail) {
    for (const char* arguments :
         {"--fast", "--size 12", "--headless", "--until", "--headless --until 1 --screenshot 2:/tmp/late.png",
          "--headless --until 1e308", "--headless --until 1 --size ' 600x 800'",
          "--headless --until 1 --size +600x+800", "--headless --until 1 --lang xx",
          "--headless --until 1 --lang zh"}) {
        const BinaryRun run = runPedimora(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.err.find("usage: pedimora"), std::string::npos) << arguments;
    }
}

TEST(PedimoraBinary, HelpPrintsTheUsageAndSucceeds) {
    for (const char* arguments : {"--help", "-h"}) {
        const BinaryRun run = runPedimora(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.out.rfind("usage: pedimora", 0), 0u) << arguments << "\n" << run.out;
        EXPECT_NE(run.out.find("--replay FILE"), std::string::npos) << arguments;
        EXPECT_NE(run.out.find(" ja Japanese, ko Korean,\n"), std::string::npos) << run.out;
    }
}

// A replay that cannot be played is a bad argument, like a bad option: exit
// 2, saying which line or which path.
TEST(PedimoraBinary, BadReplaysFailNamingTheLineOrThePath) {
    char path[] = "/tmp/pedimora-replay-XXXXXX";
    close(mkstemp(path));
    const struct {
        const char* text;  // null: the replay is a directory
        std::string expected;
    } cases[] = {
        {"# fine\n0.5 down 10 10\n0.7 jump 10 10\n", std::string(path) + ": line 3: event must be"},
        {"0.5 down 10 10 3\n0.6 up 10 10 12345678901\n",
         std::string(path) + ": line 2: finger \"12345678901\""},
        {nullptr, "/tmp is a directory, not a replay file"},
    };
    for (const auto& c : cases) {
        if (c.text) std::ofstream(path) << c.text;
        const BinaryRun run =
            runPedimora(std::string("--headless --until 1 --replay ") + (c.text ? path : "/tmp"));
        EXPECT_EQ(run.exitCode, 2) << c.expected;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    }
    std::remove(path);
}

TEST(PedimoraBinary, ReplayFromHomeToTheLegsAndBackIsTraced) {
    const BinaryRun run =
        runPedimora("--headless --until 7 --trace --replay " + kReplays + "home_to_legs_and_back.replay");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {
             "0.000 log D/main: nativeStartUp",
             "0.000 bridge showBanner 1",
             "0.000 store LevelNo 1",
             "0.000 store-flush",
             "0.000 log 0",
             "0.000 music main.mp3 1",
             "0.000 music-volume 0.2",
             "0.000 scene HelloWorld",
             "1.000 effect Button.m4a 1 0",
             "1.000 effect Button1.mp3 2 0",
             "1.600 bridge showFullScreenAd",
             "1.600 replace LevelScreen fade 1.0",
             "2.600 scene LevelScreen",
             "5.000 effect click.mp3 3 0",
             "5.300 replace HelloWorld fade 1.0",
             "6.300 scene HelloWorld",
         })
        EXPECT_TRUE(hasLine(run.out, line)) << line << "\n" << run.out;
    // Only launch starts the music; the second home screen does not.
    EXPECT_EQ(run.out.find("music main.mp3", run.out.find("2.600")), std::string::npos);
}

TEST(PedimoraBinary, ReplayIntoStageOneEnablesAndMovesTheInjectionThenLeaves) {
    const BinaryRun run =
        runPedimora("--headless --until 17 --trace --replay " + kReplays + "home_to_stage1_and_back.replay");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {
             "5.300 replace Level_1 fade 1.0",
             "6.300 scene Level_1",
             "12.500 log Tool No :1",
             "13.000 effect click.mp3 4 0",
             "13.200 log Point(SCALE_RATIO_X*352,SCALE_RATIO_Y*156)",
             "15.000 effect click.mp3 5 0",
             "15.300 replace LevelScreen fade 1.0",
             "16.300 scene LevelScreen",
         })
        EXPECT_TRUE(hasLine(run.out, line)) << line << "\n" << run.out;
}

TEST(PedimoraBinary, StageOnePlaysThroughToTheNextStage) {
    const BinaryRun run = runPedimora("--headless --until 46 --size 768x1024 --trace --replay " + kReplays +
                                      "whole_game_leg1.replay");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {
             "11.500 log Tool No :1",
             "12.100 effect bandaid add.mp3 5 0",
             "16.100 log Tool No :2",
             "23.100 log Tool No :3",
             "23.600 effect nepkin_move.mp3 14 1",
             "24.450 effect-stop 14",
             "27.050 log Tool No :4",
             "31.267 log Tool No :5",
             "31.900 effect sparysound.mp3 19 1",
             "31.900 effects-volume 0.2",
             "36.150 effect-stop 19",
             "36.150 effects-volume 1",
             "42.550 effect magic-chime.mp3 24 0",
             "44.000 bridge showFullScreenAd",
             "44.300 replace Level_2 move-in-bottom 1.0",
         })
        EXPECT_TRUE(hasLine(run.out, line)) << line << "\n" << run.out;
}

// The lines of the trace that start with one of the prefixes, without times.
std::vector<std::string> events(const std::string& trace, std::vector<std::string> prefixes) {
    std::vector<std::string> found;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const std::string event = line.substr(line.find(' ') + 1);
        for (const std::string& prefix : prefixes)
            if (event.rfind(prefix, 0) == 0) found.push_back(event);
    }
    return found;
}

// The trace without the lines that print touch places in points, which
// differ from one window size to another by design.
std::string withoutTouchPoints(const std::string& trace) {
    static const std::regex touchPoint(R"(^[0-9.]+ log (Point\(.*|-?[0-9]+ +-?[0-9]+)$)");
    std::string kept;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (!std::regex_match(line, touchPoint)) kept += line + "\n";
    return kept;
}

TEST(PedimoraBinary, TheWholeGamePlaysThroughTheSameForEveryLegAtEverySize) {
    const struct {
        const char* replay;
        const char* lastScene;
    } games[] = {
        {"whole_game_leg1.replay", "LevelScreen"},     {"whole_game_leg2.replay", "LevelScreen"},
        {"whole_game_leg3.replay", "LevelScreen"},     {"whole_game_leg4.replay", "LevelScreen"},
        {"whole_game_leg3_home.replay", "HelloWorld"},
    };
    for (const auto& game : games) {
        std::string firstTrace;
        for (const char* size : {"768x1024", "600x800", "1080x1920", "1536x2048"}) {
            SCOPED_TRACE(std::string(game.replay) + " at " + size);
            const BinaryRun run = runPedimora(std::string("--headless --size ") + size +
                                              " --until 107 --trace --replay " + kReplays + game.replay);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const std::vector<std::string> scenes = {"scene HelloWorld",
                                                     "scene LevelScreen",
                                                     "scene Level_1",
                                                     "scene Level_2",
                                                     "scene Level_3",
                                                     "scene ShowScreen",
                                                     std::string("scene ") + game.lastScene};
            EXPECT_EQ(events(run.out, {"scene "}), scenes) << run.out;
            std::vector<std::string> tools;  // every tool of stages 1 and 2 in turn
            for (int count : {stage::level1::kToolCount, stage::level2::kToolCount})
                for (int k = 1; k <= count; ++k) tools.push_back("log Tool No :" + std::to_string(k));
            EXPECT_EQ(events(run.out, {"log Tool No"}), tools);
            EXPECT_EQ(events(run.out, {"log ThirdCount 1", "log ThirdCount 2", "log ThirdCount 3"}),
                      (std::vector<std::string>{"log ThirdCount 1", "log ThirdCount 2", "log ThirdCount 3"}));
            // The leg selection's own, one per next button, and the result's level button's leg selection.
            const std::size_t ads = std::string(game.lastScene) == "LevelScreen" ? 5 : 4;
            EXPECT_EQ(events(run.out, {"bridge showFullScreenAd"}).size(), ads);
            EXPECT_EQ(
                events(run.out, {"bridge share "}),
                std::vector<std::string>{
                    "bridge share \"Pedimora\" \"https://pedimora.example/get\" \"\" \"\" \"poster.png\""});
            // Every event at the same moment as at the first size.
            if (firstTrace.empty())
                firstTrace = withoutTouchPoints(run.out);
            else
                EXPECT_EQ(withoutTouchPoints(run.out), firstTrace);
        }
    }
}

// What --record writes plays the same game again: every event in the frame
// it came in (a down and its up in neighbouring frames stay apart), at the
// size it was recorded at and at another.
TEST(PedimoraBinary, ARecordedRunReplaysTheSameTraceAtItsSizeAndAnother) {
    char recording[] = "/tmp/pedimora-recording-XXXXXX";
    close(mkstemp(recording));
    const std::string play = " --headless --until 107 --trace --replay ";
    const BinaryRun recorded = runPedimora("--size 768x1024 --record " + std::string(recording) + play +
                                           kReplays + "whole_game_leg2.replay");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const BinaryRun again = runPedimora("--size 768x1024" + play + recording);
    EXPECT_EQ(again.out, recorded.out);
    const BinaryRun elsewhere = runPedimora("--size 600x800" + play + recording);
    EXPECT_EQ(withoutTouchPoints(elsewhere.out), withoutTouchPoints(recorded.out));
    EXPECT_EQ(events(elsewhere.out, {"scene "}).back(), "scene LevelScreen");
    std::remove(recording);
}

TEST(PedimoraBinary, ScreenshotShowsTheScene) {
    char path[] = "/tmp/pedimora-shot-XXXXXX.png";
    close(mkstemps(path, 4));
    const BinaryRun run =
        runPedimora(std::string("--headless --until 2.5 --size 300x400 --screenshot 2:") + path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Image shot;
    std::string error;
    ASSERT_TRUE(engine::loadPng(path, &shot, &error)) << error;
    std::remove(path);
    EXPECT_EQ(shot.width, 300);
    EXPECT_EQ(shot.height, 400);
    // Something is drawn: not every pixel is the clear colour.
    std::size_t lit = 0;
    for (std::size_t i = 0; i < shot.pixels.size(); i += 4)
        if (shot.pixels[i] + shot.pixels[i + 1] + shot.pixels[i + 2] > 0) ++lit;
    EXPECT_GT(lit, shot.pixels.size() / 8);
}

TEST(PedimoraBinary, AScreenshotThatCannotBeWrittenFailsTheRunSayingWhere) {
    const BinaryRun run = runPedimora("--headless --until 1 --screenshot 0.5:/nonexistent-folder/shot.png");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("pedimora: screenshot /nonexistent-folder/shot.png: cannot open"),
              std::string::npos)
        << run.err;
}

// /dev/full opens, and takes no byte: every touch is lost, which the run
// must say, naming the file, and end with exit code 1.
TEST(PedimoraBinary, ARecordingThatCannotBeWrittenFailsTheRunSayingWhere) {
    const BinaryRun run = runPedimora("--headless --until 3 --replay " + kReplays +
                                      "whole_game_leg1.replay --record /dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("pedimora: --record /dev/full could not be written (No space left on device)"),
              std::string::npos)
        << run.err;
}

TEST(PedimoraBinary, SceneDumpListsNamedNodesInDesignUnits) {
    const BinaryRun run = runPedimora("--headless --until 1 --size 384x512 --dump-scene 0.5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"name\": \"HelloWorld\", \"class\": \"Scene\""), std::string::npos) << run.out;
    EXPECT_NE(
        run.out.find("\"name\": \"playButton\", \"class\": \"Sprite\", \"picture\": \"mainscreen_play.png\""),
        std::string::npos)
        << run.out;
    // The background fills the screen: 768 by 1024 design units at any size.
    EXPECT_NE(
        run.out.find(
            "\"name\": \"backgroundSprite\", \"class\": \"Sprite\", \"picture\": \"mainscreen_bg.png\", "
            "\"box\": [0.0, 0.0, 768.0, 1024.0]"),
        std::string::npos)
        << run.out;
}

// Dumps every T from 0 up to --until itself, whose frame clock reads 0.9999
// where ten sums of 0.1 read 1.0000001; and at most one a frame, however
// short T is.
TEST(PedimoraBinary, SceneDumpsComeEveryPeriodAndAtMostOnceAFrame) {
    const struct {
        const char* arguments;
        std::size_t dumps;
    } cases[] = {
        {"--until 1 --dump-scene-every 0.1", 11},
        {"--until 1 --dump-scene-every 0.25 --dump-scene 0.6", 6},
        {"--until 0.5 --dump-scene-every 0.001", 31},  // the frames 0 to 30
    };
    for (const auto& c : cases) {
        const BinaryRun run = runPedimora(std::string("--headless ") + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        std::size_t dumps = 0;
        for (std::size_t at = run.out.find("{\"name\": \"HelloWorld\""); at != std::string::npos;
             at = run.out.find("{\"name\": \"HelloWorld\"", at + 1))
            ++dumps;
        EXPECT_EQ(dumps, c.dumps) << c.arguments;
    }
    EXPECT_EQ(runPedimora("--headless --until 1 --dump-scene-every 0").exitCode, 2);
}

// Leg 3's whole game up to the result screen's share tap at 104 s, then
// `more` replay lines, in a file that lives as long as the object.
class ReplayToShare {
public:
    explicit ReplayToShare(const std::string& more) {
        close(mkstemp(path_));
        std::ifstream game(kReplays + "whole_game_leg3.replay");
        std::ofstream out(path_);
        for (std::string line; std::getline(game, line);)
            if (line.rfind("105.", 0) != 0) out << line << "\n";  // not the level button's tap after it
        out << more;
    }
    ~ReplayToShare() { std::remove(path_); }
    std::string path() const { return path_; }

private:
    char path_[32] = "/tmp/pedimora-replay-XXXXXX";
};

// What a replay's author reads off a scene dump of the gate: the digits of
// its words, from their pictures, and the middle of each key, by its digit.
struct GateInDump {
    std::vector<int> words;
    std::map<int, std::pair<float, float>> keys;
};

GateInDump readGate(const std::string& dump) {
    GateInDump gate;
    static const std::regex word(
        R"re("name": "gateWord\[\d\]", "class": "Sprite", "picture": "gate_word_(\d)\.png")re");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), word); it != std::sregex_iterator(); ++it)
        gate.words.push_back(std::stoi((*it)[1]));
    static const std::regex key(
        R"re("name": "gateKey\[(\d)\]", "class": "Sprite", "picture": "gate_key\.png", "box": \[([-0-9.]+), ([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\])re");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), key); it != std::sregex_iterator(); ++it)
        gate.keys[std::stoi((*it)[1])] = {std::stof((*it)[2]) + std::stof((*it)[4]) / 2,
                                          std::stof((*it)[3]) + std::stof((*it)[5]) / 2};
    return gate;
}

// Taps on the keys, from 104.7 s on, 0.2 s apart.
std::string tapsOn(const GateInDump& gate, const std::vector<int>& digits) {
    std::string lines;
    double time = 104.7;
    for (int digit : digits) {
        const auto [x, y] = gate.keys.at(digit);
        char tap[96];
        std::snprintf(tap, sizeof tap, "%.3f down %.0f %.0f\n%.3f up %.0f %.0f\n", time, x, y, time + 0.05, x,
                      y);
        lines += tap;
        time += 0.2;
    }
    return lines;
}

TEST(PedimoraBinary, WithGateAHeadlessShareAsksANumberFromTheSeedAndTracesThePageThatWouldOpen) {
    constexpr std::uint32_t kSeed = 5;
    bridge::GateRules rules(kSeed);
    ASSERT_TRUE(rules.open(0));
    const std::vector<int> asked(rules.asked().begin(), rules.asked().end());
    const std::string options = " --headless --gate --seed " + std::to_string(kSeed) + " --trace --replay ";
    const std::string page =
        "bridge openLink "
        "\"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fpedimora.example%2Fget\"";
    for (const char* size : {"768x1024", "1080x1920"}) {
        SCOPED_TRACE(size);
        const ReplayToShare toShare("");
        const BinaryRun shown = runPedimora(std::string("--size ") + size +
                                            " --until 104.6 --dump-scene 104.5" + options + toShare.path());
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        const GateInDump gate = readGate(shown.out);
        EXPECT_EQ(gate.words, asked);
        ASSERT_EQ(gate.keys.size(), 10u) << shown.out;

        const ReplayToShare answered(tapsOn(gate, gate.words));
        const BinaryRun run =
            runPedimora(std::string("--size ") + size + " --until 106" + options + answered.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const char* click :
             {"\n104.700 effect click.mp3 ", "\n104.900 effect click.mp3 ", "\n105.100 effect click.mp3 "})
            EXPECT_NE(run.out.find(click), std::string::npos) << "a click on every key";
        EXPECT_EQ(events(run.out, {"bridge openLink", "log bridge: the share page"}),
                  (std::vector<std::string>{page, "log bridge: the share page was opened"}));
    }

    // A wrong answer opens nothing; without --gate there is no gate to answer.
    std::vector<int> wrong = asked;
    wrong[1] = (wrong[1] + 1) % 10;
    const ReplayToShare toShare("");
    const GateInDump gate = readGate(
        runPedimora("--size 768x1024 --until 104.6 --dump-scene 104.5" + options + toShare.path()).out);
    const ReplayToShare answeredWrong(tapsOn(gate, wrong));
    const BinaryRun wrongRun = runPedimora("--size 768x1024 --until 106" + options + answeredWrong.path());
    EXPECT_TRUE(hasLine(wrongRun.out,
                        "105.100 log bridge: a wrong answer to the parental gate; a new number is asked"))
        << wrongRun.out;
    EXPECT_TRUE(events(wrongRun.out, {"bridge openLink"}).empty());
    const ReplayToShare answeredRight(tapsOn(gate, asked));
    const BinaryRun ungated = runPedimora(
        "--size 768x1024 --until 106 --headless --seed 5 --trace --replay " + answeredRight.path());
    EXPECT_TRUE(events(ungated.out, {"bridge openLink", "log bridge: the parental gate"}).empty())
        << ungated.out;
    EXPECT_EQ(events(ungated.out, {"bridge share "}).size(), 1u);
}

// The gate's card keeps its shape, so its keys lie at the same design places
// only on screens of the same shape: a recorded answer passes at every size
// of the shape it was recorded at; at another shape the keys stand nearer
// the card's middle, and the taps miss them (README).
TEST(PedimoraBinary, ARecordedAnswerToTheGatePassesAtEverySizeOfItsShape) {
    const std::string options = " --headless --gate --seed 5 --trace --replay ";
    const std::string page = "bridge openLink";
    const ReplayToShare toShare("");
    const auto gateAt = [&](const std::string& size) {
        return readGate(
            runPedimora("--size " + size + " --until 104.6 --dump-scene 104.5" + options + toShare.path())
                .out);
    };
    // Answered at 600x800, 3:4, on the card as it is laid out there, and recorded.
    const GateInDump gate = gateAt("600x800");
    ASSERT_EQ(gate.keys.size(), 10u);
    const ReplayToShare answered(tapsOn(gate, gate.words));
    char recorded[] = "/tmp/pedimora-gate-recording-XXXXXX";
    close(mkstemp(recorded));
    const BinaryRun recording = runPedimora("--size 600x800 --until 106 --record " + std::string(recorded) +
                                            options + answered.path());
    ASSERT_EQ(recording.exitCode, 0) << recording.err;
    ASSERT_EQ(events(recording.out, {page}).size(), 1u) << recording.out;

    const struct {
        const char* size;
        bool sameShape;
    } cases[] = {{"768x1024", true}, {"1536x2048", true}, {"1080x1920", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const GateInDump there = gateAt(c.size);
        ASSERT_EQ(there.keys.size(), 10u);
        bool keysInPlace = true;
        for (const auto& [digit, at] : gate.keys)
            keysInPlace = keysInPlace && std::abs(there.keys.at(digit).first - at.first) < 0.5f &&
                          std::abs(there.keys.at(digit).second - at.second) < 0.5f;
        EXPECT_EQ(keysInPlace, c.sameShape);
        const BinaryRun run =
            runPedimora(std::string("--size ") + c.size + " --until 106" + options + recorded);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(events(run.out, {page}).size(), c.sameShape ? 1u : 0u) << run.out;
    }
    std::remove(recorded);
}

// The store link comes from the environment, and reaches the trace and the
// log whole: a newline in it must not start a line of its own.
TEST(PedimoraBinary, AStoreLinkCannotForgeATraceLine) {
    setenv("PEDIMORA_STORE_LINK", "https://x/\n101.000 scene Level_3", 1);
    const ReplayToShare toShare("");
    const BinaryRun run = runPedimora("--headless --until 105 --trace --replay " + toShare.path());
    unsetenv("PEDIMORA_STORE_LINK");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(hasLine(run.out, "101.000 scene Level_3")) << run.out;
    const std::vector<std::string> shared = events(run.out, {"bridge share "});
    ASSERT_EQ(shared.size(), 1u) << run.out;
    EXPECT_NE(shared[0].find("https://x/\\x0a101.000 scene Level_3"), std::string::npos) << shared[0];
    EXPECT_EQ(run.err.find("\n101.000 scene Level_3"), std::string::npos) << run.err;
}

}  // namespace

// The digits of the gate's words in a scene dump, read from the pictures of
// one language: "gate_word_5.ja.png" for Japanese, "gate_word_5.png" for
// English.
std::vector<int> wordsIn(const std::string& dump, const std::string& pictureSuffix) {
    std::vector<int> digits;
    std::string escaped;
    for (char c : pictureSuffix) escaped += c == '.' ? std::string("\\.") : std::string(1, c);
    const std::regex word(
        "\"name\": \"gateWord\\[\\d\\]\", \"class\": \"Sprite\", \"picture\": \"gate_word_(\\d)" + escaped +
        "\\.png\"");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), word); it != std::sregex_iterator(); ++it)
        digits.push_back(std::stoi((*it)[1]));
    return digits;
}

// A sprite's box in a scene dump, in design units: {x, y, width, height}.
std::array<float, 4> boxIn(const std::string& dump, const std::string& name) {
    std::string escaped;
    for (char c : name) escaped += c == '[' || c == ']' ? std::string("\\") + c : std::string(1, c);
    const std::regex box("\"name\": \"" + escaped +
                         "\", \"class\": \"Sprite\", \"picture\": \"[^\"]*\", \"box\": "
                         "\\[([-0-9.]+), ([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\\]");
    std::smatch found;
    if (!std::regex_search(dump, found, box)) return {};
    return {std::stof(found[1]), std::stof(found[2]), std::stof(found[3]), std::stof(found[4])};
}

bool holds(const std::array<float, 4>& outer, const std::array<float, 4>& inner) {
    return inner[2] > 0 && inner[0] >= outer[0] && inner[1] >= outer[1] &&
           inner[0] + inner[2] <= outer[0] + outer[2] && inner[1] + inner[3] <= outer[1] + outer[3];
}

// Every language of the table: the gate shows its pictures, its words read
// in its direction and all within the card on the widest screen, and plays
// and traces as in English.
TEST(PedimoraBinary, TheGateShowsTheWordsOfLangAndPlaysAsInEnglish) {
    const std::string options = " --headless --gate --seed 5 --size 768x1024 --trace --replay ";
    const ReplayToShare toShare("");
    const GateInDump gate =
        readGate(runPedimora("--until 104.6 --dump-scene 104.5" + options + toShare.path()).out);
    ASSERT_EQ(gate.words.size(), 3u);
    const ReplayToShare answered(tapsOn(gate, gate.words));
    const BinaryRun inEnglish = runPedimora("--until 106" + options + answered.path());
    ASSERT_EQ(inEnglish.exitCode, 0) << inEnglish.err;
    ASSERT_EQ(events(inEnglish.out, {"bridge openLink"}).size(), 1u) << "the answer passes";
    const std::string wide = std::regex_replace(options, std::regex("768x1024"), "2048x1536");
    for (const engine::Language& language : engine::knownLanguages()) {
        if (&language == &engine::english()) continue;
        const std::string code = language.code;
        SCOPED_TRACE(code);
        // Shown on the widest screen, where the card is largest.
        const BinaryRun shown =
            runPedimora("--lang " + code + " --until 104.6 --dump-scene 104.5" + wide + toShare.path());
        ASSERT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_EQ(wordsIn(shown.out, "." + code), gate.words) << shown.out;
        EXPECT_NE(
            shown.out.find("\"name\": \"gateHeading\", \"class\": \"Sprite\", \"picture\": \"gate_heading." +
                           code + ".png\""),
            std::string::npos);
        EXPECT_TRUE(hasLine(shown.err, "language: " + code)) << shown.err;
        const std::array<float, 4> first = boxIn(shown.out, "gateWord[0]"),
                                   last = boxIn(shown.out, "gateWord[2]");
        EXPECT_EQ(first[0] > last[0], language.rightToLeft) << "the first word on the side its lines start";
        const std::array<float, 4> card = boxIn(shown.out, "gateCard");
        for (const char* part :
             {"gateHeading", "gateWord[0]", "gateComma[0]", "gateWord[1]", "gateComma[1]", "gateWord[2]"})
            EXPECT_TRUE(holds(card, boxIn(shown.out, part))) << part;
        // The same keys in the same places, and the same trace to the byte.
        const BinaryRun run = runPedimora("--lang " + code + " --until 106" + options + answered.path());
        EXPECT_EQ(run.out, inEnglish.out);
    }
}

// A language whose pictures are missing or damaged (its pack did not come
// whole) asks in English, and the gate still passes.
TEST(PedimoraBinary, TheGateAsksInEnglishWhenALanguagesPictureIsDamaged) {
    TemporaryFolder assets;
    for (const auto& file : std::filesystem::directory_iterator(PEDIMORA_ASSET_DIR))
        std::filesystem::create_symlink(file.path(), assets.path() / file.path().filename());
    std::filesystem::remove(assets.path() / "gate_word_3.ja.png");
    std::ofstream(assets.file("gate_word_3.ja.png")) << "not a picture";
    setenv("PEDIMORA_ASSETS", assets.path().c_str(), 1);
    const std::string options = " --lang ja --headless --gate --seed 5 --size 768x1024 --trace --replay ";
    const ReplayToShare toShare("");
    const BinaryRun shown = runPedimora("--until 104.6 --dump-scene 104.5" + options + toShare.path());
    const GateInDump gate = readGate(shown.out);
    const ReplayToShare answered(tapsOn(gate, gate.words));
    const BinaryRun run = runPedimora("--until 106" + options + answered.path());
    unsetenv("PEDIMORA_ASSETS");
    EXPECT_EQ(gate.words.size(), 3u) << shown.out;
    EXPECT_NE(
        shown.err.find("bridge: the parental gate's words in ja cannot be shown (gate_word_3.ja.png); it "
                       "asks in en"),
        std::string::npos)
        << shown.err;
    EXPECT_EQ(events(run.out, {"bridge openLink"}).size(), 1u) << run.out;
}
