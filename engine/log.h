// log.h - the debug log.
//
// Lines go to standard error unless a sink is set (tests collect them), and
// each line also appears in the trace as "log TEXT".
#pragma once

#include <functional>
#include <string>

namespace engine {

using LineSink = std::function<void(const std::string& line)>;

// printf-style; the line gets no newline of its own.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An empty sink restores standard error.
void setLogSink(LineSink sink);

}  // namespace engine
