#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/printable_line.h"
#include "engine/trace.h"

namespace engine {

namespace {
LineSink& logSink() {
    static LineSink sink;
    return sink;
}

void write(const std::string& line, bool traced = true) {
    const std::string printable = printableLine(line);
    if (logSink())
        logSink()(printable);
    else
        std::fprintf(stderr, "%s\n", printable.c_str());
    if (traced) trace("log %s", printable.c_str());
}
}  // namespace

std::string formatText(const char* format, std::va_list args) {
    std::va_list count;
    va_copy(count, args);
    const int length = std::vsnprintf(nullptr, 0, format, count);
    va_end(count);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    return text;
}

void log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string line = formatText(format, args);
    va_end(args);
    write(line);
}

void logSetting(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string line = formatText(format, args);
    va_end(args);
    write(line, false);
}

void logTagged(int priority, const char* tag, const char* format, ...) {
    static const char kLetters[] = "??VDIWEF";
    const char letter = priority >= 0 && priority < 8 ? kLetters[priority] : '?';
    std::va_list args;
    va_start(args, format);
    const std::string text = formatText(format, args);
    va_end(args);
    write(std::string(1, letter) + "/" + tag + ": " + text);
}

void setLogSink(LineSink sink) { logSink() = std::move(sink); }

}  // namespace engine
