// The easing curves: ends pinned to 0 and 1, and the overshoot shapes that
// the game's drops and pops rely on.
#include "engine/easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using Curve = double (*)(double);

struct CurveShape {
    const char* name;
    Curve curve;
    double lowest;   // least value over 0..1
    double highest;  // greatest value over 0..1
};
void PrintTo(const CurveShape& c, std::ostream* os) { *os << c.name; }

// The back curves overshoot by about a tenth, the in-out one pulling back
// by as much first; the plain ease-out never leaves 0..1.
const CurveShape kShapes[] = {
    {"backOut", engine::easeBackOutCurve, 0.0, 1.1},
    {"backInOut", engine::easeBackInOutCurve, -0.1, 1.1},
    {"out", engine::easeOutCurve, 0.0, 1.0},
};

class EasingShape : public ::testing::TestWithParam<CurveShape> {};

TEST_P(EasingShape, StartsAtZeroEndsAtOneAndStaysInItsRange) {
    const CurveShape& shape = GetParam();
    EXPECT_NEAR(shape.curve(0.0), 0.0, 1e-12);
    EXPECT_EQ(shape.curve(1.0), 1.0) << "an eased action lands exactly on its end";
    double lowest = 0, highest = 0;
    for (int i = 0; i <= 1000; ++i) {
        const double value = shape.curve(i / 1000.0);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(lowest, shape.lowest, 0.005);
    EXPECT_NEAR(highest, shape.highest, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingShape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, BackOutOvershootsLateThenSettles) {
    EXPECT_LT(engine::easeBackOutCurve(0.3), 1.0);
    EXPECT_GT(engine::easeBackOutCurve(0.7), 1.0);
    EXPECT_GT(engine::easeBackOutCurve(0.95), 1.0);
}

TEST(Easing, BackInOutPullsBackThenPassesMidwayThenOvershoots) {
    EXPECT_LT(engine::easeBackInOutCurve(0.1), 0.0);
    EXPECT_DOUBLE_EQ(engine::easeBackInOutCurve(0.5), 0.5);
    EXPECT_GT(engine::easeBackInOutCurve(0.9), 1.0);
}

}  // namespace
