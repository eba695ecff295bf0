// Numbering the browser's touches as the game's fingers.
#include "engine/backend/finger_numbers.h"

#include <gtest/gtest.h>

using engine::FingerNumbers;

namespace {

// A pinch, a third finger, and the first lifting and coming back: the
// browser's identifiers are large and arbitrary, the game's stay small.
TEST(FingerNumbers, EachFingerTakesTheLowestFreeNumberAndKeepsIt) {
    FingerNumbers fingers;
    EXPECT_EQ(fingers.press(907), 1);
    EXPECT_EQ(fingers.press(12), 2);
    EXPECT_EQ(fingers.find(907), 1);
    EXPECT_EQ(fingers.press(907), 1) << "a finger pressed twice keeps its number";
    fingers.lift(907);
    EXPECT_EQ(fingers.find(907), -1);
    EXPECT_EQ(fingers.find(12), 2) << "the other finger keeps its number";
    EXPECT_EQ(fingers.press(40000), 1) << "the freed number is taken again";
    EXPECT_EQ(fingers.press(5), 3);
}

TEST(FingerNumbers, AFingerThatIsNotDownHasNoNumber) {
    FingerNumbers fingers;
    EXPECT_EQ(fingers.find(1), -1);
    fingers.lift(1);  // a stray end: nothing to free
    EXPECT_EQ(fingers.press(1), 1);
}

}  // namespace
