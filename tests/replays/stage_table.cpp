// stage_table.cpp - writes the stages' tool table as JSON on standard
// output, for the replay generator: the places that the whole-game replays
// aim at, how many moves a rubbing tool needs and how long each hand-over
// takes are read from the game's own table (screens/stages/tool_table.h),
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

template <class Places>
void points(const char* name, const Places& places, const char* after = ",\n") {
    std::printf("    \"%s\": [null", name);
    for (std::size_t n = 1; n < std::size(places); ++n) {
        std::fputs(", ", stdout);
        point(places[n]);
    }
    std::printf("]%s", after);
}

const char* kindName(stage::Kind kind) {
    switch (kind) {
        case stage::Kind::Touch:
            return "touch";
        case stage::Kind::Dab:
            return "dab";
        case stage::Kind::Rub:
            return "rub";
        case stage::Kind::Pluck:
            return "pluck";
        case stage::Kind::Hang:
            return "hang";
        case stage::Kind::Stitch:
            return "stitch";
        case stage::Kind::Cover:
            return "cover";
        case stage::Kind::Tap:
            return "tap";
        case stage::Kind::Wipe:
            return "wipe";
    }
    return "";
}

// The spots a tool treats, each with its burst: [{"spot": n, "burst": [x, y]}, ...].
void treats(const stage::Tool& tool) {
    std::fputs("[", stdout);
    for (int i = 0; i < tool.spotCount(); ++i) {
        std::printf(i == 0 ? "{\"spot\": %d, \"burst\": " : ", {\"spot\": %d, \"burst\": ",
                    tool.treats[i].spot);
        point(tool.treats[i].burst);
        std::fputs("}", stdout);
    }
    std::fputs("]", stdout);
}

template <std::size_t N>
void tools(const stage::Tool (&table)[N]) {
    std::fputs("    \"tools\": [null", stdout);
    for (std::size_t k = 1; k < N; ++k) {
        const stage::Tool& tool = table[k];
        std::printf(",\n      {\"picture\": \"%s\", \"kind\": \"%s\", \"home\": ", tool.picture,
                    kindName(tool.kind));
        point(tool.home);
        std::fputs(", \"probeOffset\": ", stdout);
        point(tool.probeOffset);
        std::fputs(",\n       \"treats\": ", stdout);
        treats(tool);
        std::printf(", \"opacityStep\": %d, \"opacityFloor\": %d, \"handOver\": %.9g}", tool.opacityStep,
                    tool.opacityFloor, tool.handOver);
    }
    std::fputs("],\n", stdout);
}

void completion(const stage::Completion& c) {
    std::printf("    \"completion\": {\"nextButton\": %.9g, \"celebration\": %.9g},\n", c.nextButton,
                c.celebration);
}

// When a stage of the table's trays first enables a tool, from its start.
template <std::size_t N>
void firstToolEnabled(const stage::Tool (&table)[N]) {
    std::printf("    \"firstToolEnabled\": %.9g,\n", stage::firstToolEnabled(stage::toolCount(table)));
}

}  // namespace

int main() {
    using namespace stage;
    std::fputs("{\n  \"workPosition\": ", stdout);
    point(kWorkPosition);
    std::printf(",\n  \"nextToolAfter\": %.9g, \"nextButtonSlide\": %.9g", kNextToolAfter, kNextButtonSlide);
    std::fputs(",\n  \"level1\": {\n", stdout);
    tools(level1::kTools);
    firstToolEnabled(level1::kTools);
    completion(level1::kCompletion);
    points("targets", level1::kTargets, "\n");
    std::fputs("  },\n  \"level2\": {\n", stdout);
    tools(level2::kTools);
    firstToolEnabled(level2::kTools);
    completion(level2::kCompletion);
    points("spots", level2::kSpots);
    field("secondStitch", level2::kSecondStitch);
    field("covering", level2::kCoveredAt);
    std::printf("    \"sprayHandsOverAfter\": %.9g\n", level2::kSprayHandsOverAfter);
    std::fputs("  },\n  \"level3\": {\n", stdout);
    tools(level3::kTools);
    completion(level3::kCompletion);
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
