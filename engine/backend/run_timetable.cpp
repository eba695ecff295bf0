#include "engine/backend/run_timetable.h"

#include <cstdio>

#include "engine/design_space.h"
#include "engine/director.h"
#include "engine/picture_file.h"
#include "engine/printable_line.h"
#include "engine/scene.h"
#include "engine/scene_dump.h"

namespace engine {

namespace {
// Frame clocks are sums of 1/60 s: 2.0 s may read 1.9999999.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RunTimetable::RunTimetable(const RunOptions& options, Director& director, Capture capture)
    : options_(options),
      director_(director),
      capture_(std::move(capture)),
      dumped_(options.sceneDumps.size(), false),
      shot_(options.screenshots.size(), false) {}

bool RunTimetable::open(std::string* error) {
    if (!options_.replayPath.empty()) {
        std::vector<ReplayEvent> events;
        if (!loadReplay(options_.replayPath, &events, error)) return false;
        replay_ = std::make_unique<ReplayPlayer>(std::move(events));
    }
    if (!options_.recordPath.empty() && !recorder_.open(options_.recordPath)) {
        *error = "cannot write " + options_.recordPath;
        return false;
    }
    return true;
}

void RunTimetable::beforeFrame() {
    // The replay's touches are recorded too: a recording is what was played.
    if (replay_) replay_->deliverDue(director_, &recorder_);
    sayIfRecordFailed();
}

void RunTimetable::afterFrame() {
    const double now = director_.time() + kTimeTolerance;
    for (std::size_t i = 0; i < options_.sceneDumps.size(); ++i) {
        if (dumped_[i] || options_.sceneDumps[i] > now) continue;
        dumped_[i] = true;
        printShownScene();
    }
    // Counted in whole periods, not summed: a sum of 0.1 s drifts off the
    // frame clock's sums of 1/60 s, and a dump would slip a frame.
    const double every = options_.sceneDumpEvery;
    if (every > 0 && static_cast<double>(nextPeriodicDump_) * every <= now) {
        printShownScene();
        nextPeriodicDump_ = static_cast<long long>(now / every) + 1;
    }
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (shot_[i] || options_.screenshots[i].time > now) continue;
        shot_[i] = true;
        const std::string& path = options_.screenshots[i].path;
        Image frame;
        std::string error;
        if (!capture_(&frame))
            error = "the frame could not be read";
        else if (writePictureFile(path, frame, &error))
            continue;
        std::fprintf(stderr, "pedimora: %s\n", printableLine("screenshot " + path + ": " + error).c_str());
        screenshotFailed_ = true;
    }
}

void RunTimetable::printShownScene() {
    if (const Scene* scene = director_.shownScene())
        std::fputs(dumpSceneJson(*scene, director_.visibleSize()).c_str(), stdout);
    std::fflush(stdout);
}

bool RunTimetable::finished() const {
    return options_.until >= 0 && director_.time() + kTimeTolerance >= options_.until;
}

void RunTimetable::recordTouch(TouchPhase phase, int finger, Vec2 points) {
    recorder_.record({director_.time(), phase, pointsToDesign(points, director_.visibleSize()), finger});
    sayIfRecordFailed();
}

void RunTimetable::end() {
    recorder_.close();
    sayIfRecordFailed();
}

// Once, when it happens: a window run may go on long after the disk filled.
void RunTimetable::sayIfRecordFailed() {
    if (recordFailureSaid_ || recorder_.failure().empty()) return;
    recordFailureSaid_ = true;
    std::fprintf(stderr, "pedimora: %s\n",
                 printableLine("--record " + options_.recordPath + " could not be written (" +
                               recorder_.failure() + "): the touches played are not all in it")
                     .c_str());
}

}  // namespace engine
