// Every screen's members start at zero however the object is made: made
// without the factory's value-initialisation, over memory full of garbage
// (as a constructor added to a screen would leave them), none keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "screens/home/hello_world.h"
#include "screens/leg_selection/level_screen.h"
#include "screens/result/show_screen.h"
#include "screens/stages/level_1.h"
#include "screens/stages/level_2.h"
#include "screens/stages/level_3.h"

namespace {

template <class T, std::size_t N>
bool allZero(const T (&values)[N]) {
    return std::all_of(std::begin(values), std::end(values), [](const T& v) { return v == T(); });
}

// Default-initialises a T over garbage, and hands it to the check.
template <class T, class Check>
void madeOverGarbage(Check check) {
    alignas(T) unsigned char memory[sizeof(T)];
    std::memset(memory, 0xA5, sizeof memory);
    T* screen = new (memory) T;
    check(*screen);
    screen->~T();
}

TEST(ScreenMembers, StartAtZeroOverGarbage) {
    madeOverGarbage<Level_1>([](const Level_1& s) {
        EXPECT_EQ(s.toolNo, 0);
        EXPECT_EQ(s.iceCount + s.showerCount + s.loopSoundOn, 0);
        EXPECT_EQ(s.loopSoundId, 0u);
        EXPECT_TRUE(allZero(s.toolDrag));
        EXPECT_TRUE(allZero(s.legDust) && allZero(s.spotTarget) && allZero(s.toolSprite) && allZero(s.tray));
        EXPECT_EQ(s.tipProbe, nullptr);
        EXPECT_EQ(s.levelCompleteParticle, nullptr);
    });
    madeOverGarbage<Level_2>([](const Level_2& s) {
        EXPECT_EQ(s.thirdToolTouchEnabled + s.threadStep + s.toolNo, 0);
        EXPECT_EQ(s.FirstCount + s.SecondCount + s.ThirdCount + s.ThreadCount, 0);
        EXPECT_TRUE(allZero(s.toolDrag));
        EXPECT_EQ(s.spreeParticle, nullptr);
    });
    madeOverGarbage<Level_3>([](const Level_3& s) {
        EXPECT_EQ(s.toolNo + s.showerState + s.loopSoundOn, 0);
        EXPECT_TRUE(allZero(s.toolDrag));
        EXPECT_TRUE(allZero(s.waterDrops));
        EXPECT_EQ(s.showerSprite, nullptr);
    });
    madeOverGarbage<LevelScreen>([](const LevelScreen& s) {
        EXPECT_EQ(s.legChosen, 0);
        EXPECT_TRUE(allZero(s.legButton) && allZero(s.rightMark));
        EXPECT_EQ(s.selectParticle, nullptr);
    });
    madeOverGarbage<HelloWorld>([](const HelloWorld& s) { EXPECT_EQ(s.tailorButton, nullptr); });
    madeOverGarbage<ShowScreen>([](const ShowScreen& s) { EXPECT_EQ(s.shareButton, nullptr); });
}

}  // namespace
