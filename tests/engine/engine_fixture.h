// engine_fixture.h - a director on a virtual clock, for engine tests.
//
// Each test gets its own director (600x800 points, silent recording audio,
// store in memory) whose asset root is a fresh temporary folder, and sees
// every log and trace line the engine writes. Time moves only when the test
// steps it, in frames of 1/60 s as the headless backend does:
//
//   engine::Scene* scene = runScene("Game");
//   engine::Node* ball = scene->addChild(engine::Node::create());
//   ball->runAction(engine::moveTo(0.5, {100, 0}));
//   stepFrames(30);
//   EXPECT_EQ(ball->position(), engine::Vec2(100, 0));
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/trace.h"

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pedimora-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    EngineTest() : director_(settings()) {
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
        engine::setTraceSink([this](const std::string& line) { traceLines_.push_back(line); });
    }
    ~EngineTest() override {
        engine::setLogSink({});
        engine::setTraceSink({});
    }

    // Makes an empty scene with this name and starts it as the first scene.
    engine::Scene* runScene(const std::string& name) {
        auto scene = namedScene(name);
        engine::Scene* raw = scene.get();
        director_.runWithScene(std::move(scene));
        return raw;
    }
    static std::unique_ptr<engine::Scene> namedScene(const std::string& name) {
        auto scene = engine::Scene::create();
        scene->setName(name);
        return scene;
    }

    void stepFrames(int frames) {
        for (int i = 0; i < frames; ++i) director_.tick(kFrame);
    }

    // The traced events without their time stamps, in order.
    std::vector<std::string> tracedEvents() const {
        std::vector<std::string> events;
        for (const std::string& line : traceLines_) events.push_back(line.substr(line.find(' ') + 1));
        return events;
    }
    // The game time at which this event was traced first; -1 if never.
    double tracedTimeOf(const std::string& event) const {
        for (const std::string& line : traceLines_)
            if (line.substr(line.find(' ') + 1) == event) return std::atof(line.c_str());
        return -1;
    }

    engine::Director& director() { return director_; }
    // Scenes whose files have not arrived (see DirectorSettings::sceneReady);
    // none unless a test names them.
    std::set<std::string> scenesWaitingForFiles;
    const TemporaryFolder& assets() const { return folder_; }
    const std::vector<std::string>& logLines() const { return logLines_; }
    // Whole trace lines, time stamp first: "1.017 scene Home".
    const std::vector<std::string>& traceLines() const { return traceLines_; }

private:
    engine::DirectorSettings settings() {
        engine::DirectorSettings s;
        s.assetRoot = folder_.path().string();
        s.sceneReady = [this](const std::string& name) { return !scenesWaitingForFiles.count(name); };
        return s;
    }

    TemporaryFolder folder_;  // made before the director, which reads from it
    engine::Director director_;
    std::vector<std::string> logLines_;
    std::vector<std::string> traceLines_;
};
