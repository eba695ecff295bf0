// run_timetable.h - the timetable of a run: what its options ask at set game
// times, on every backend.
//
// Plays the replay's touches, records every touch played (the replay's and
// the player's) for --record, prints scene dumps (at the times asked, and
// every --dump-scene-every), takes screenshots and ends the run at --until.
// The game run (game_run.h) calls beforeFrame() before each tick and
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

class RunTimetable {
public:
    // Takes the frame as it is drawn now; false when it cannot.
    using Capture = std::function<bool(Image*)>;

    RunTimetable(const RunOptions& options, Director& director, Capture capture);

    // Opens the replay and the record file; false with *error on failure.
    // Such a failure is a bad argument: the run should exit with
    // kBadFileExit, as for a bad option.
    bool open(std::string* error);
    static constexpr int kBadFileExit = 2;
    void beforeFrame();
    void afterFrame();
    bool finished() const;
    // A screenshot asked for could not be taken or written, or a touch
    // could not be written to the record file (each said on standard
    // error when it happened); the run should end with kFailedOutputExit
    // once it is over.
    bool outputFailed() const { return screenshotFailed_ || recordFailureSaid_; }
    static constexpr int kFailedOutputExit = 1;
    // A touch the player made (not from the replay), for --record.
    void recordTouch(TouchPhase phase, int finger, Vec2 points);
    // Closes the record file, once the run is over: only then is it known
    // whether the last touches reached it.
    void end();

private:
    void printShownScene();
    void sayIfRecordFailed();

    const RunOptions& options_;
    Director& director_;
    Capture capture_;
    std::unique_ptr<ReplayPlayer> replay_;
    ReplayRecorder recorder_;
    std::vector<bool> dumped_, shot_;
    long long nextPeriodicDump_ = 0;  // of --dump-scene-every: the number of the period next due
    bool screenshotFailed_ = false;
    bool recordFailureSaid_ = false;
};

}  // namespace engine
