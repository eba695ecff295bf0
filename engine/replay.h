// replay.h - touches written to and read from replay files.
//
// A replay file is text, one event a line, '#' starts a comment:
//     TIME EVENT X Y [FINGER]
// TIME is seconds of game time since launch, EVENT is down, move or up, X and
// Y are design units (design_space.h) within kMaxReplayPlace of the origin,
// FINGER is 0 to kMaxReplayFinger and defaults to 0 (the window numbers the mouse 0 and fingers from 1).
// Events play in time order, each in the first frame whose clock has reached its time; lines with equal times
// keep their order.
//
// The recorder writes the time of the frame a touch came in, in whole
// milliseconds rounded down: no earlier frame reaches it (frames are more
// than a millisecond apart), so the touch plays in that same frame again.
// Places are written with the fewest digits that read back as the same
// number.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/touch.h"

namespace engine {

class Director;
class ReplayRecorder;

constexpr int kMaxReplayFinger = 99;
// Far beyond every screen and parking place, and small enough that a place
// scaled to the largest window stays an ordinary number.
constexpr float kMaxReplayPlace = 1000000;

struct ReplayEvent {
    double time = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 design;
    int finger = 0;
};

// On a bad line returns false with "line N: what is wrong" in *error.
bool parseReplay(const std::string& text, std::vector<ReplayEvent>* events, std::string* error);
// As parseReplay, the error naming the path; a path that is no readable
// file (missing, a directory) is an error too.
bool loadReplay(const std::string& path, std::vector<ReplayEvent>* events, std::string* error);
std::string formatReplayEvent(const ReplayEvent& event);

// Feeds a replay's touches to the director when their time has come.
class ReplayPlayer {
public:
    explicit ReplayPlayer(std::vector<ReplayEvent> events);
    // Delivers every event due at or before the director's time, and writes
    // each to the recorder when one is given, as played in this frame.
    void deliverDue(Director& director, ReplayRecorder* recorder = nullptr);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<ReplayEvent> events_;
    std::size_t next_ = 0;
};

// Writes the touches a player makes, as a replay file. Each touch is
// flushed as it comes, so a run that crashes keeps what it played; every
// write and the close are checked, and the first that fails is kept.
class ReplayRecorder {
public:
    // Returns false when the file cannot be created.
    bool open(const std::string& path);
    ~ReplayRecorder();
    void record(const ReplayEvent& event);
    // Closes the file; false when it or any write before it failed (a full
    // disk), with why in failure(). Nothing is recorded after it.
    bool close();
    // "" while every write has reached the file.
    const std::string& failure() const { return failure_; }

private:
    void noteFailure();

    std::FILE* file_ = nullptr;
    std::string failure_;
};

}  // namespace engine
