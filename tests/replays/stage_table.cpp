// stage_table.cpp - writes the stages' tool table as JSON on standard
// output, for the replay generator: the places that the whole-game replays
// aim at are read from the game's own table (screens/stages/tool_table.h),
// never written out a second time.
//
//   stage_table > stage_table.json
//   make_playthrough.py stage_table.json 1 level whole_game_leg1.replay
//
// Entries are numbered as the game numbers them: entry 0 of each list is
// null. Places are [x, y] in design units, as in the table.
#include <cstddef>
#include <cstdio>
#include <iterator>

#include "screens/stages/tool_table.h"

namespace {

void point(engine::Vec2 p) {
    std::printf("[%.9g, %.9g]", static_cast<double>(p.x), static_cast<double>(p.y));
}

void field(const char* name, engine::Vec2 p, const char* after = ",\n") {
    std::printf("    \"%s\": ", name);
    point(p);
    std::fputs(after, stdout);
}

template <std::size_t N>
void points(const char* name, const engine::Vec2 (&places)[N], const char* after = ",\n") {
    std::printf("    \"%s\": [null", name);
    for (std::size_t n = 1; n < N; ++n) {
        std::fputs(", ", stdout);
        point(places[n]);
    }
    std::printf("]%s", after);
}

template <std::size_t N>
void tools(const stage::Tool (&table)[N]) {
    std::fputs("    \"tools\": [null", stdout);
    for (std::size_t k = 1; k < N; ++k) {
        std::printf(",\n      {\"picture\": \"%s\", \"home\": ", table[k].picture);
        point(table[k].home);
        std::fputs(", \"probeOffset\": ", stdout);
        point(table[k].probeOffset);
        std::fputs("}", stdout);
    }
    std::fputs("],\n", stdout);
}

}  // namespace

int main() {
    using namespace stage;
    std::fputs("{\n  \"workPosition\": ", stdout);
    point(kWorkPosition);
    std::fputs(",\n  \"level1\": {\n", stdout);
    tools(level1::kTools);
    points("targets", level1::kTargets, "\n");
    std::fputs("  },\n  \"level2\": {\n", stdout);
    tools(level2::kTools);
    points("spots", level2::kSpots);
    field("secondStitch", level2::kSecondStitch);
    field("covering", level2::kCovering, "\n");
    std::fputs("  },\n  \"level3\": {\n", stdout);
    tools(level3::kTools);
    field("showerHome", level3::kShowerHome);
    field("showerWater", level3::kShowerWater);
    std::fputs("    \"drops\": [", stdout);
    for (std::size_t d = 0; d < std::size(level3::kDrops); ++d) {
        std::fputs(d == 0 ? "\n      {\"bottom\": " : ",\n      {\"bottom\": ", stdout);
        point(level3::kDrops[d].bottom);
        std::fputs(", \"top\": ", stdout);
        point(level3::kDrops[d].top);
        std::fputs("}", stdout);
    }
    std::fputs("]\n  }\n}\n", stdout);
    return 0;
}
