// run_session.h - what a run does at set game times, in either backend.
//
// Plays the replay's touches, prints scene dumps, takes screenshots and ends
// the run at --until. A backend calls beforeFrame() before each tick and
// afterFrame() after it (and once after launch, for time 0).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/run_options.h"
#include "engine/image.h"
#include "engine/replay.h"

namespace engine {

class Director;

class RunSession {
public:
    // Takes the frame as it is drawn now; false when it cannot.
    using Capture = std::function<bool(Image*)>;

    RunSession(const RunOptions& options, Director& director, Capture capture);

    // Opens the replay and the record file; false with *error on failure.
    bool open(std::string* error);
    void beforeFrame();
    void afterFrame();
    bool finished() const;
    // A touch the player made (not from the replay), for --record.
    void recordTouch(TouchPhase phase, int finger, Vec2 points);

private:
    const RunOptions& options_;
    Director& director_;
    Capture capture_;
    std::unique_ptr<ReplayPlayer> replay_;
    ReplayRecorder recorder_;
    std::vector<bool> dumped_, shot_;
};

}  // namespace engine
