// log.h - the debug log.
//
// Lines go to standard error unless a sink is set (tests collect them), and
// each line also appears in the trace as "log TEXT". Control characters in
// a line are escaped (printable_line.h), so a line stays one line whatever
// its fields hold.
#pragma once

#include <functional>
#include <string>

namespace engine {

using LineSink = std::function<void(const std::string& line)>;

// printf-style; the line gets no newline of its own.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line of the phone's system log: a priority (2 verbose, 3 debug, 4 info,
// 5 warning, 6 error) and a tag. Written as "D/tag: text", like the
// system log's own listing.
void logTagged(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
// A line about how the run is set up rather than about the game (the
// language it speaks): logged like any other, but kept out of the trace, so
// that runs set up differently still trace alike.
void logSetting(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An empty sink restores standard error.
void setLogSink(LineSink sink);

}  // namespace engine
