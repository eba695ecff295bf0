#include "engine/replay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/design_space.h"
#include "engine/director.h"
#include "engine/text_fields.h"

namespace engine {

namespace {

// A frame's clock is a sum of 1/60 s steps: the frame of 2.0 s may read
// 1.9999999. An event belongs to the first frame whose clock is within this
// of its time or past it.
constexpr double kTimeTolerance = 1e-6;

bool parsePhase(const std::string& word, TouchPhase* phase) {
    if (word == "down")
        *phase = TouchPhase::Began;
    else if (word == "move")
        *phase = TouchPhase::Moved;
    else if (word == "up")
        *phase = TouchPhase::Ended;
    else
        return false;
    return true;
}

bool parseFinger(const std::string& word, int* finger) {
    if (word.empty() || word.size() > 2 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *finger = std::stoi(word);
    return *finger <= kMaxReplayFinger;
}

// The frame's time in whole milliseconds, rounded down (see replay.h). Half
// the tolerance is added so that a clock reading just under a whole
// millisecond keeps it, and no rounding in the product can carry the time
// past the clock.
double recordedTime(double frameTime) { return std::floor((frameTime + kTimeTolerance / 2) * 1000) / 1000; }

// The fewest decimals that read back as the same float (a float needs at
// most nine significant digits, and design places have at least one before
// the point).
std::string shortestNumber(float value) {
    char text[64];
    for (int decimals = 0; decimals < 9; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

const char* phaseWord(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "down";
        case TouchPhase::Moved:
            return "move";
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            return "up";
    }
    return "up";
}

}  // namespace

bool parseReplay(const std::string& text, std::vector<ReplayEvent>* events, std::string* error) {
    std::vector<ReplayEvent> parsed;
    const std::vector<std::string> lines = linesOf(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string number = std::to_string(index + 1);
        const std::vector<std::string> fields = fieldsOf(lines[index].substr(0, lines[index].find('#')));
        if (fields.empty()) continue;  // blank or comment only
        ReplayEvent event;
        if (!readDecimal(fields[0], &event.time) || event.time < 0) {
            *error = "line " + number + ": time \"" + fields[0] + "\" is not a number of seconds >= 0";
            return false;
        }
        if (fields.size() < 2 || !parsePhase(fields[1], &event.phase)) {
            *error = "line " + number + ": event must be down, move or up";
            return false;
        }
        if (fields.size() < 4 || !readDecimal(fields[2], &event.design.x) ||
            !readDecimal(fields[3], &event.design.y)) {
            *error = "line " + number + ": expected X and Y in design units after the event";
            return false;
        }
        if (!(std::fabs(event.design.x) <= kMaxReplayPlace && std::fabs(event.design.y) <= kMaxReplayPlace)) {
            *error = "line " + number + ": X and Y must lie within " + shortestNumber(kMaxReplayPlace) +
                     " design units of the origin";
            return false;
        }
        if (fields.size() > 4 && !parseFinger(fields[4], &event.finger)) {
            *error = "line " + number + ": finger \"" + fields[4] + "\" is not a whole number from 0 to " +
                     std::to_string(kMaxReplayFinger);
            return false;
        }
        if (fields.size() > 5) {
            *error = "line " + number + ": unexpected \"" + fields[5] + "\" (TIME EVENT X Y [FINGER])";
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
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        *error = path + " is a directory, not a replay file";
        return false;
    }
    std::string text;
    const FileReading reading = readWholeFile(path, &text);
    if (reading != FileReading::kRead) {
        *error = (reading == FileReading::kCannotOpen ? "cannot open " : "cannot read ") + path;
        return false;
    }
    if (!parseReplay(text, events, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

std::string formatReplayEvent(const ReplayEvent& event) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", recordedTime(event.time));
    return std::string(time) + " " + phaseWord(event.phase) + " " + shortestNumber(event.design.x) + " " +
           shortestNumber(event.design.y) + " " + std::to_string(event.finger);
}

ReplayPlayer::ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {}

void ReplayPlayer::deliverDue(Director& director, ReplayRecorder* recorder) {
    while (next_ < events_.size() && events_[next_].time <= director.time() + kTimeTolerance) {
        const ReplayEvent& e = events_[next_++];
        if (recorder) recorder->record({director.time(), e.phase, e.design, e.finger});
        director.handleTouch(e.phase, e.finger, designToPoints(e.design, director.visibleSize()));
    }
}

bool ReplayRecorder::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) return false;
    if (std::fputs("# pedimora replay: TIME EVENT X Y FINGER (design units)\n", file_) < 0) noteFailure();
    return true;
}

ReplayRecorder::~ReplayRecorder() { close(); }

void ReplayRecorder::record(const ReplayEvent& event) {
    if (file_ == nullptr) return;
    if (std::fprintf(file_, "%s\n", formatReplayEvent(event).c_str()) < 0 || std::fflush(file_) != 0)
        noteFailure();
}

bool ReplayRecorder::close() {
    if (file_ != nullptr && std::fclose(file_) != 0) noteFailure();
    file_ = nullptr;
    return failure_.empty();
}

void ReplayRecorder::noteFailure() {
    if (failure_.empty()) failure_ = std::strerror(errno);
}

}  // namespace engine
