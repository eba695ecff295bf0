#include "engine/replay.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/design_space.h"
#include "engine/director.h"

namespace engine {

namespace {

bool parsePhase(const std::string& word, TouchPhase* phase) {
    if (word == "down") *phase = TouchPhase::Began;
    else if (word == "move") *phase = TouchPhase::Moved;
    else if (word == "up") *phase = TouchPhase::Ended;
    else return false;
    return true;
}

const char* phaseWord(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "down";
        case TouchPhase::Moved: return "move";
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: return "up";
    }
    return "up";
}

}  // namespace

bool parseReplay(std::istream& in, std::vector<ReplayEvent>* events, std::string* error) {
    std::vector<ReplayEvent> parsed;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string word;
        if (!(fields >> word)) continue;  // blank or comment only
        ReplayEvent event;
        std::istringstream timeField(word);
        std::string phase, extra;
        if (!(timeField >> event.time) || !timeField.eof() || event.time < 0) {
            *error = "line " + std::to_string(number) + ": time \"" + word + "\" is not a number of seconds >= 0";
            return false;
        }
        if (!(fields >> phase) || !parsePhase(phase, &event.phase)) {
            *error = "line " + std::to_string(number) + ": event must be down, move or up";
            return false;
        }
        if (!(fields >> event.design.x >> event.design.y)) {
            *error = "line " + std::to_string(number) + ": expected X and Y in design units after the event";
            return false;
        }
        if (!(fields >> event.finger)) {
            event.finger = 0;
            fields.clear();
        }
        if (fields >> extra) {
            *error = "line " + std::to_string(number) + ": unexpected \"" + extra + "\" (TIME EVENT X Y [FINGER])";
            return false;
        }
        parsed.push_back(event);
    }
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.time < b.time; });
    *events = std::move(parsed);
    return true;
}

bool loadReplay(const std::string& path, std::vector<ReplayEvent>* events, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    if (!parseReplay(in, events, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

std::string formatReplayEvent(const ReplayEvent& event) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f %s %.1f %.1f %d", event.time, phaseWord(event.phase), event.design.x,
                  event.design.y, event.finger);
    return line;
}

ReplayPlayer::ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {}

void ReplayPlayer::deliverDue(Director& director) {
    // A little slack: an event at 2.0 s belongs to the frame whose clock
    // reads 1.9999999 after 120 steps of 1/60 s.
    constexpr double kTimeTolerance = 1e-6;
    while (next_ < events_.size() && events_[next_].time <= director.time() + kTimeTolerance) {
        const ReplayEvent& e = events_[next_++];
        director.handleTouch(e.phase, e.finger, designToPoints(e.design, director.visibleSize()));
    }
}

bool ReplayRecorder::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) return false;
    std::fprintf(file_, "# pedimora replay: TIME EVENT X Y FINGER (design units)\n");
    return true;
}

ReplayRecorder::~ReplayRecorder() {
    if (file_) std::fclose(file_);
}

void ReplayRecorder::record(const ReplayEvent& event) {
    if (file_ == nullptr) return;
    std::fprintf(file_, "%s\n", formatReplayEvent(event).c_str());
    std::fflush(file_);
}

}  // namespace engine
