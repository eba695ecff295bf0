#include "engine/trace.h"

#include "engine/director.h"
#include "engine/printable_line.h"

namespace engine {

namespace {
LineSink& traceSink() {
    static LineSink sink;
    return sink;
}
}  // namespace

void setTraceSink(LineSink sink) { traceSink() = std::move(sink); }

bool isTracing() { return static_cast<bool>(traceSink()); }

void trace(const char* format, ...) {
    if (!isTracing()) return;
    std::va_list args;
    va_start(args, format);
    const std::string event = formatText(format, args);
    va_end(args);
    const Director* director = Director::current();
    char time[32];
    std::snprintf(time, sizeof time, "%.3f ", director ? director->time() : 0.0);
    traceSink()(time + printableLine(event));
}

}  // namespace engine
