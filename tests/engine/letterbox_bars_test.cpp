// What the letterbox's bars show: the backdrop mirrored at its edges, as far
// as its scene reaches, never over the game's area, darkened in order.
#include "engine/letterbox_bars.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/draw_list.h"

using namespace engine;

namespace {

constexpr Size kGame{300, 400};

// A backdrop over `at`, u along x and v down from its top, as a sprite adds it.
void addBackdrop(DrawList& list, Rect at) {
    const Vertex corners[4] = {{{at.minX(), at.minY()}, 0, 1, {}},
                               {{at.maxX(), at.minY()}, 1, 1, {}},
                               {{at.maxX(), at.maxY()}, 1, 0, {}},
                               {{at.minX(), at.maxY()}, 0, 0, {}}};
    list.addBackdrop(nullptr, corners);
    list.addQuad(nullptr, BlendMode::Alpha, corners);
}

void addDarkening(DrawList& list, std::uint8_t alpha) {
    const Color black{0, 0, 0, alpha};
    list.addDarkening({{{0, 0}, 0, 0, black},
                       {{kGame.width, 0}, 0, 0, black},
                       {{kGame.width, kGame.height}, 0, 0, black},
                       {{0, kGame.height}, 0, 0, black}});
}

double fill(const DrawList& bars, Rect screen) { return measureDrawCost(bars, screen.size).screensFilled; }

// The texture coordinate u the bars show at x (in the game's points) on the
// row y, if a quad covers it.
std::optional<float> uAt(const DrawList& bars, Rect screen, float x, float y) {
    const Vec2 at = Vec2(x, y) - screen.origin;
    const std::vector<Vertex>& v = bars.vertices();
    for (std::size_t q = 0; q < v.size(); q += 4) {
        const float left = v[q].position.x, right = v[q + 1].position.x;
        if (at.x < left || at.x > right || at.y < v[q].position.y || at.y > v[q + 2].position.y) continue;
        return v[q].u + (at.x - left) / (right - left) * (v[q + 1].u - v[q].u);
    }
    return std::nullopt;
}

TEST(LetterboxBars, NoneWhereTheScreenIsTheGamesOrNoBackdropIsNamed) {
    DrawList named, unnamed;
    addBackdrop(named, Rect(0, 0, kGame.width, kGame.height));
    const Vertex corners[4] = {
        {{0, 0}, 0, 1, {}}, {{300, 0}, 1, 1, {}}, {{300, 400}, 1, 0, {}}, {{0, 400}, 0, 0, {}}};
    unnamed.addQuad(nullptr, BlendMode::Alpha, corners);
    EXPECT_TRUE(letterboxBars(named, kGame, Rect(0, 0, kGame.width, kGame.height)).batches().empty());
    EXPECT_TRUE(letterboxBars(unnamed, kGame, screenAround(kGame, {1000, 400})).batches().empty());
}

// Bars wider than the picture: a mirrored copy at the edge, then one the
// right way round.
TEST(LetterboxBars, BesideTheGameThePictureIsMirroredAtEachEdgeAndAgainPastAWholeCopy) {
    DrawList list;
    addBackdrop(list, Rect(0, 0, kGame.width, kGame.height));
    const Rect screen = screenAround(kGame, {1000, 400});
    const DrawList bars = letterboxBars(list, kGame, screen);
    EXPECT_NEAR(fill(bars, screen), 0.7, 1e-6) << "the bars, each pixel once, none of the game's area";
    EXPECT_EQ(uAt(bars, screen, 150, 200), std::nullopt) << "nothing over the game's area";
    struct Place {
        float x, u;
    };
    for (const Place& place : {Place{-1, 1 / 300.0f}, Place{-150, 0.5f}, Place{-300, 1}, Place{-330, 0.9f},
                               Place{301, 1 - 1 / 300.0f}, Place{600, 0}, Place{640, 40 / 300.0f}}) {
        const std::optional<float> u = uAt(bars, screen, place.x, 200);
        ASSERT_TRUE(u) << place.x;
        EXPECT_NEAR(*u, place.u, 1e-4) << place.x;
    }
}

// A scene moving in reaches the bars on its own side only: from the bottom
// of a phone's screen, just below the game's area, the bar below and not
// the one above; from the right of a laptop's, a third of the way in, the
// right bar and nothing left of its own left edge.
TEST(LetterboxBars, AScenePartlyInReachesOnlyTheBarsOnItsOwnSide) {
    struct Case {
        const char* what;
        Rect picture;
        Size screen;
        double fill;
        Rect within;  // in the screen's own points
    };
    for (const Case& c : {
             Case{"from the bottom",
                  {0, -kGame.height, kGame.width, kGame.height},
                  {300, 600},
                  1.0 / 6,
                  {0, 0, 300, 100}},
             Case{"from the right",
                  {200, 0, kGame.width, kGame.height},
                  {1000, 400},
                  0.35,
                  {550, 0, 450, 400}},
         }) {
        DrawList list;
        addBackdrop(list, c.picture);
        const Rect screen = screenAround(kGame, c.screen);
        const DrawList bars = letterboxBars(list, kGame, screen);
        EXPECT_NEAR(fill(bars, screen), c.fill, 1e-6) << c.what;
        for (const Vertex& v : bars.vertices()) {
            EXPECT_GE(v.position.x, c.within.minX()) << c.what;
            EXPECT_LE(v.position.x, c.within.maxX()) << c.what;
            EXPECT_GE(v.position.y, c.within.minY()) << c.what;
            EXPECT_LE(v.position.y, c.within.maxY()) << c.what;
        }
    }
}

TEST(LetterboxBars, AFadeDarkensTheBarsOfWhatCameBeforeItOnly) {
    DrawList list;
    addBackdrop(list, Rect(0, 0, kGame.width, kGame.height));
    addDarkening(list, 128);
    addBackdrop(list, Rect(0, 0, kGame.width, kGame.height));
    const Rect screen = screenAround(kGame, {1000, 400});
    const DrawList bars = letterboxBars(list, kGame, screen);
    ASSERT_EQ(bars.batches().size(), 3u);
    const DrawList::Batch& veil = bars.batches()[1];
    EXPECT_TRUE(veil.darkening);
    EXPECT_EQ(bars.vertices()[veil.firstVertex].color.a, 128);
    EXPECT_FLOAT_EQ(bars.vertices()[veil.firstVertex + 2].position.x, 1000) << "over the whole screen";
    EXPECT_FALSE(bars.batches()[2].darkening);
}

}  // namespace
