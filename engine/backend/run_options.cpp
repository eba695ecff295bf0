#include "engine/backend/run_options.h"

#include <cstdio>

#include "engine/languages.h"
#include "engine/text_fields.h"

namespace engine {

namespace {

bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Digits, then a point and more digits if wanted: as strict as a size, so
// no sign, white space or exponent (which would take "1e-400" as 0).
bool parseSeconds(const std::string& text, double* seconds) {
    const auto point = text.find('.');
    if (!allDigits(text.substr(0, point)) ||
        (point != std::string::npos && !allDigits(text.substr(point + 1))))
        return false;
    return readDecimal(text, seconds) && *seconds <= kLongestRunSeconds;
}

// Digits only: no sign, no white space, nothing after.
bool parseWholeNumber(const std::string& text, unsigned long long most, unsigned long long* number) {
    if (text.size() > 10 || !allDigits(text)) return false;
    *number = std::stoull(text);
    return *number <= most;
}

bool parseSize(const std::string& text, Size* size) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    unsigned long long width = 0, height = 0;
    if (!parseWholeNumber(text.substr(0, x), kLargestVisibleSide, &width) ||
        !parseWholeNumber(text.substr(x + 1), kLargestVisibleSide, &height) || width < kSmallestVisibleSide ||
        height < kSmallestVisibleSide)
        return false;
    *size = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool parseScreenshot(const std::string& text, Screenshot* shot) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    shot->path = text.substr(colon + 1);
    return parseSeconds(text.substr(0, colon), &shot->time);
}

// Any case, kept as the table writes it.
bool parseLanguage(const std::string& text, std::string* code) {
    const Language* language = findLanguage(text);
    if (language) *code = language->code;
    return language != nullptr;
}

// "  en English, es Spanish, ..." in lines of at most 100 characters.
std::string languageList() {
    const std::string indent(25, ' ');
    std::string list, line = indent;
    for (const Language& language : knownLanguages()) {
        const std::string item = std::string(" ") + language.code + " " + language.name + ",";
        if (line.size() + item.size() > 100) {
            list += line + "\n";
            line = indent;
        }
        line += item;
    }
    line.pop_back();
    return list + line + "\n";
}

bool parseSeed(const std::string& text, std::uint32_t* seed) {
    unsigned long long value = 0;
    if (!parseWholeNumber(text, 0xffffffffULL, &value)) return false;
    *seed = static_cast<std::uint32_t>(value);
    return true;
}

// A scene dump or screenshot asked for after --until would silently never
// happen: the run is over by then.
bool everyMomentComesBeforeTheEnd(const RunOptions& options, std::string* error) {
    if (options.until < 0) return true;
    const auto tooLate = [&](const char* option, double time) {
        char text[160];
        std::snprintf(text, sizeof text, "%s at %g s is later than --until %g s: the run ends before it",
                      option, time, options.until);
        *error = text;
        return false;
    };
    for (double time : options.sceneDumps)
        if (time > options.until) return tooLate("--dump-scene", time);
    for (const Screenshot& shot : options.screenshots)
        if (shot.time > options.until) return tooLate("--screenshot", shot.time);
    return true;
}

}  // namespace

bool runOptionTakesValue(const std::string& option) {
    return option == "--size" || option == "--until" || option == "--replay" || option == "--record" ||
           option == "--dump-scene" || option == "--dump-scene-every" || option == "--screenshot" ||
           option == "--seed" || option == "--lang";
}

bool parseRunOptions(int argc, const char* const* argv, RunOptions* options, std::string* error) {
    RunOptions parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            *options = RunOptions();
            options->help = true;
            return true;
        }
        if (option == "--headless") {
            parsed.headless = true;
            continue;
        }
        if (option == "--trace") {
            parsed.trace = true;
            continue;
        }
        if (option == "--gate") {
            parsed.gate = true;
            continue;
        }
        if (option == "--stats") {
            parsed.stats = true;
            continue;
        }
        if (!runOptionTakesValue(option)) {
            *error = "unknown option " + option;
            return false;
        }
        if (i + 1 >= argc) {
            *error = option + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (option == "--size") ok = parsed.sizeNamed = parseSize(value, &parsed.size);
        if (option == "--until") ok = parseSeconds(value, &parsed.until);
        if (option == "--replay") parsed.replayPath = value;
        if (option == "--record") parsed.recordPath = value;
        if (option == "--dump-scene") {
            double time = 0;
            ok = parseSeconds(value, &time);
            parsed.sceneDumps.push_back(time);
        }
        if (option == "--dump-scene-every")
            ok = parseSeconds(value, &parsed.sceneDumpEvery) && parsed.sceneDumpEvery > 0;
        if (option == "--screenshot") {
            Screenshot shot;
            ok = parseScreenshot(value, &shot);
            parsed.screenshots.push_back(shot);
        }
        if (option == "--seed") ok = parseSeed(value, &parsed.seed);
        if (option == "--lang") ok = parseLanguage(value, &parsed.language);
        if (!ok) {
            *error = "bad value \"" + value + "\" for " + option;
            return false;
        }
    }
    if (parsed.headless && parsed.until < 0) {
        *error = "--headless needs --until T: a headless run has no window to close";
        return false;
    }
    if (!everyMomentComesBeforeTheEnd(parsed, error)) return false;
    *options = std::move(parsed);
    return true;
}

std::string usageText() {
    return "usage: pedimora [options]\n"
           "  (none)                  open the window and play\n"
           "  --help, -h              print this and exit\n"
           "  --size WxH              visible size in points (default 600x800)\n"
           "  --headless              no window, no audio device, virtual clock; needs --until\n"
           "  --until T               stop after T seconds of game time (at most 86400: one day)\n"
           "  --replay FILE           play the touches of a replay file\n"
           "  --record FILE           write the touches played (the replay's too) to a replay file\n"
           "  --trace                 print one line per engine event\n"
           "  --dump-scene T          at time T print the running scene graph as JSON (repeatable)\n"
           "  --dump-scene-every T    print it at 0, T, 2T, ... too (at most once a frame)\n"
           "  --screenshot T:FILE.png at time T save the frame as PNG (repeatable)\n"
           "  --seed N                seed of the particle random numbers (default 1)\n"
           "  --gate                  headless: sharing shows the parental gate, its numbers from --seed\n"
           "  --lang CODE             the grown-up's words in this language (default: the system's\n"
           "                          preferred one, else English); CODE one of\n" +
           languageList() +
           "  --stats                 print each second what the frames cost: draw calls, triangles,\n"
           "                          texture switches, pixels filled in screens\n"
           "Every T is seconds of game time, from 0 to 86400.\n"
           "Replay lines: TIME EVENT X Y [FINGER], EVENT down|move|up, X Y in 768x1024 design units,\n"
           "FINGER 0 to 99 (default 0).\n";
}

}  // namespace engine
