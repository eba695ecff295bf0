// Fitting the game's visible size into the browser's canvas, and the
// canvas's touch places back into points.
#include "engine/backend/web/letterbox.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct FitCase {
    const char* what;
    int canvasWidth, canvasHeight;
    Size visible;
    int left, top, width, height;
};

TEST(Letterbox, FitsWholeAndCentredWithBarsOnTheSidesLeftOver) {
    const FitCase cases[] = {
        {"same shape, larger", 1200, 1600, {600, 800}, 0, 0, 1200, 1600},
        {"wider canvas: bars left and right", 1920, 1080, {600, 800}, 555, 0, 810, 1080},
        {"taller canvas: bars above and below", 1170, 2532, {768, 1024}, 0, 486, 1170, 1560},
        {"smaller canvas: the odd pixel of the bars goes right", 300, 300, {600, 800}, 37, 0, 225, 300},
        // 333 / 768 * 1024 = 444.0000..: rounding must not give 445 and overflow.
        {"exact fit with an awkward ratio", 333, 444, {768, 1024}, 0, 0, 333, 444},
        {"odd bar: the extra pixel goes below", 600, 801, {600, 800}, 0, 0, 600, 800},
    };
    for (const FitCase& c : cases) {
        const Letterbox box = fitLetterbox(c.canvasWidth, c.canvasHeight, c.visible);
        EXPECT_EQ(box.left, c.left) << c.what;
        EXPECT_EQ(box.top, c.top) << c.what;
        EXPECT_EQ(box.width, c.width) << c.what;
        EXPECT_EQ(box.height, c.height) << c.what;
        EXPECT_LE(box.left + box.width, c.canvasWidth) << c.what;
        EXPECT_LE(box.top + box.height, c.canvasHeight) << c.what;
    }
}

TEST(Letterbox, NothingToFitGivesAnEmptyBox) {
    EXPECT_TRUE(fitLetterbox(0, 800, {600, 800}).empty());
    EXPECT_TRUE(fitLetterbox(600, 0, {600, 800}).empty());
    EXPECT_TRUE(fitLetterbox(600, 800, {0, 0}).empty());
    EXPECT_EQ(fitLetterbox(0, 0, {600, 800}).toPoints({10, 10}), Vec2());
}

// A 1920x1080 canvas shows 600x800 points at 1.35 pixels a point between
// bars 555 pixels wide.
TEST(Letterbox, CanvasPlacesBecomePointsWithYUp) {
    const Letterbox box = fitLetterbox(1920, 1080, {600, 800});
    const struct {
        const char* what;
        Vec2 pixel, points;
    } cases[] = {
        {"top-left corner of the picture", {555, 0}, {0, 800}},
        {"bottom-right corner", {1365, 1080}, {600, 0}},
        {"centre", {960, 540}, {300, 400}},
        {"on the left bar", {0, 540}, {-555 / 1.35f, 400}},
    };
    for (const auto& c : cases) {
        const Vec2 points = box.toPoints(c.pixel);
        EXPECT_NEAR(points.x, c.points.x, 1e-3) << c.what;
        EXPECT_NEAR(points.y, c.points.y, 1e-3) << c.what;
    }
}

struct WindowCase {
    const char* what;
    Size window, visible;
};

// The window's shape, between 3:4 and 9:16, within the sides --size takes.
TEST(Letterbox, AnUprightWindowGivesTheGameItsShape) {
    const WindowCase cases[] = {
        {"a tablet: its own shape", {1640, 2360}, {1640, 2360}},
        {"a tall phone: cut to 9:16", {1170, 2532}, {1170, 2080}},
        {"nearly square: widened to 3:4 no further", {1000, 1100}, {825, 1100}},
        {"a desktop window lying on its side: none", {1920, 1080}, {}},
        {"square: none", {800, 800}, {}},
        {"taller than --size takes: scaled down, its shape kept", {5760, 10240}, {4608, 8192}},
        {"narrower than --size takes: none", {12, 20}, {}},
    };
    for (const WindowCase& c : cases) {
        const Size visible = visibleSizeOfTheWindow(c.window);
        EXPECT_EQ(visible.width, c.visible.width) << c.what;
        EXPECT_EQ(visible.height, c.visible.height) << c.what;
    }
}

}  // namespace
