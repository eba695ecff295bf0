// replay.h - touches written to and read from replay files.
//
// A replay file is text, one event a line, '#' starts a comment:
//     TIME EVENT X Y [FINGER]
// TIME is seconds of game time since launch, EVENT is down, move or up, X and
// Y are design units (design_space.h), FINGER defaults to 0. Events play in
// time order; lines with equal times keep their order.
#pragma once

#include <cstdio>
#include <istream>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/touch.h"

namespace engine {

class Director;

struct ReplayEvent {
    double time = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 design;
    int finger = 0;
};

// On a bad line returns false with "line N: what is wrong" in *error.
bool parseReplay(std::istream& in, std::vector<ReplayEvent>* events, std::string* error);
bool loadReplay(const std::string& path, std::vector<ReplayEvent>* events, std::string* error);
std::string formatReplayEvent(const ReplayEvent& event);

// Feeds a replay's touches to the director when their time has come.
class ReplayPlayer {
public:
    explicit ReplayPlayer(std::vector<ReplayEvent> events);
    // Delivers every event due at or before the director's time.
    void deliverDue(Director& director);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<ReplayEvent> events_;
    std::size_t next_ = 0;
};

// Writes the touches a player makes, as a replay file.
class ReplayRecorder {
public:
    // Returns false when the file cannot be created.
    bool open(const std::string& path);
    ~ReplayRecorder();
    void record(const ReplayEvent& event);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace engine
