// trace.h - one line per engine event, for replays and end-to-end tests.
//
// Each line starts with the game time in seconds (three decimals), then the
// event: "replace NAME TRANSITION SECONDS", "scene NAME", "wait-files NAME"
// (a scene change that waits for the scene's files), "effect FILE ID LOOP",
// "effect-stop ID", "effects-volume V", "music FILE LOOP", "music-volume V",
// "music-pause", "music-resume", "bridge CALL ARG...", "store KEY VALUE",
// "store-flush", "store-unkept" (a flush that kept nothing on the disk),
// "log TEXT". Nothing is traced until a sink is set. Control characters in
// an event are escaped (printable_line.h): a field from outside cannot end
// the line and forge the next.
#pragma once

#include <cstdarg>
#include <string>

#include "engine/log.h"

namespace engine {

// An empty sink turns tracing off.
void setTraceSink(LineSink sink);
bool isTracing();
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf into a std::string; shared by the log and the trace.
std::string formatText(const char* format, std::va_list args);

}  // namespace engine
