// Replay files: any bytes are either refused with a reason or read as
// touches in time order, each at a time of 0 or later, in design units that
// are plain numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/replay.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<engine::ReplayEvent> events;
    std::string error;
    if (!engine::parseReplay(std::string(reinterpret_cast<const char*>(data), size), &events, &error)) {
        FUZZ_CHECK(!error.empty(), "a refused replay says why");
        FUZZ_CHECK(events.empty(), "a refused replay gives no events");
        return 0;
    }
    double previous = 0;
    for (const engine::ReplayEvent& e : events) {
        FUZZ_CHECK(std::isfinite(e.time) && e.time >= previous, "events are in time order from 0");
        FUZZ_CHECK(std::isfinite(e.design.x) && std::isfinite(e.design.y), "places are plain numbers");
        previous = e.time;
    }
    return 0;
}
