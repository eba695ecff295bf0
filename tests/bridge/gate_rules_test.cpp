// The parental gate's rules on their own: the number asked, the answers
// typed, the lock after three wrong ones, and how rarely chance passes.
#include "bridge/gate_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <vector>

using bridge::GateRules;
using Outcome = GateRules::Outcome;

namespace {

constexpr std::uint32_t kSeed = 7;

std::vector<Outcome> type(GateRules& rules, const std::vector<int>& keys, double now = 0) {
    std::vector<Outcome> outcomes;
    for (int key : keys) outcomes.push_back(rules.press(key, now));
    return outcomes;
}

std::vector<int> digitsOf(const GateRules::Number& number) { return {number.begin(), number.end()}; }

// The number asked with its first digit one off.
Outcome answerWrong(GateRules& rules, double now = 0) {
    std::vector<int> wrong = digitsOf(rules.asked());
    wrong[0] = (wrong[0] + 1) % 10;
    return type(rules, wrong, now).back();
}

TEST(GateRules, TheDigitsOfTheNumberAskedPass) {
    GateRules rules(kSeed);
    ASSERT_TRUE(rules.open(0));
    const GateRules::Number asked = rules.asked();
    EXPECT_EQ(type(rules, digitsOf(asked)),
              (std::vector<Outcome>{Outcome::Typing, Outcome::Typing, Outcome::Passed}));
    EXPECT_FALSE(rules.isOpen());
    EXPECT_TRUE(rules.typed().empty());
    // Keys after the pass belong to no answer.
    EXPECT_EQ(rules.press(asked[0], 0), Outcome::Typing);
    EXPECT_TRUE(rules.typed().empty());
}

TEST(GateRules, EveryOpeningAsksANewNumberOfThreeDigitsTheSameForTheSameSeed) {
    GateRules rules(kSeed), twin(kSeed), other(kSeed + 1);
    std::set<GateRules::Number> numbers;
    bool otherDiffers = false;
    for (int opening = 0; opening < 50; ++opening) {
        for (GateRules* r : {&rules, &twin, &other}) {
            ASSERT_TRUE(r->open(0));
            r->close();
        }
        for (int digit : rules.asked()) {
            EXPECT_GE(digit, 0);
            EXPECT_LE(digit, 9);
        }
        EXPECT_EQ(twin.asked(), rules.asked());
        otherDiffers = otherDiffers || other.asked() != rules.asked();
        numbers.insert(rules.asked());
    }
    EXPECT_GT(numbers.size(), 45u) << "a number is drawn afresh at each opening";
    EXPECT_TRUE(otherDiffers);
}

// Wrong answers made from the number asked: its digits in some order
// (indices into it), each then moved on by `off`.
struct WrongAnswer {
    const char* what;
    std::array<std::size_t, GateRules::kDigits> order;
    std::array<int, GateRules::kDigits> off;

    std::vector<int> to(const GateRules::Number& asked) const {
        std::vector<int> answer;
        for (std::size_t i = 0; i < order.size(); ++i) answer.push_back((asked[order[i]] + off[i]) % 10);
        return answer;
    }
};

TEST(GateRules, AWrongAnswerAsksANewNumberWithAnEmptyEntry) {
    const WrongAnswer cases[] = {
        {"first digit off", {0, 1, 2}, {1, 0, 0}},
        {"middle digit off", {0, 1, 2}, {0, 9, 0}},
        {"last digit off", {0, 1, 2}, {0, 0, 5}},
        {"the right digits turned round", {1, 2, 0}, {0, 0, 0}},
        {"the first digit thrice", {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GateRules rules(kSeed), next(kSeed);
        ASSERT_TRUE(rules.open(0));
        ASSERT_TRUE(next.open(0));
        const std::vector<int> wrong = c.to(rules.asked());
        ASSERT_NE(wrong, digitsOf(rules.asked()));
        EXPECT_EQ(type(rules, wrong).back(), Outcome::Wrong);
        EXPECT_TRUE(rules.isOpen());
        EXPECT_TRUE(rules.typed().empty());
        // The number a second opening would have asked: the draws go on.
        next.close();
        next.open(0);
        EXPECT_EQ(rules.asked(), next.asked());
        // The new number passes; the old one no longer would.
        EXPECT_EQ(type(rules, digitsOf(rules.asked())).back(), Outcome::Passed);
    }
}

TEST(GateRules, ThreeWrongAnswersInARowLockTheGateForAMinute) {
    GateRules rules(kSeed);
    ASSERT_TRUE(rules.open(10));
    EXPECT_EQ(answerWrong(rules, 10), Outcome::Wrong);
    EXPECT_EQ(answerWrong(rules, 11), Outcome::Wrong);
    EXPECT_EQ(answerWrong(rules, 12), Outcome::Locked);
    EXPECT_FALSE(rules.isOpen());

    // Locked from the third answer on, whatever is tried meanwhile.
    EXPECT_DOUBLE_EQ(rules.lockedFor(12), 60);
    EXPECT_DOUBLE_EQ(rules.lockedFor(42), 30);
    EXPECT_FALSE(rules.open(42));
    EXPECT_EQ(rules.press(rules.asked()[0], 42), Outcome::Typing);
    EXPECT_FALSE(rules.open(71.99));
    // And open again once the minute is over, with three tries afresh.
    EXPECT_EQ(rules.lockedFor(72), 0);
    ASSERT_TRUE(rules.open(72));
    EXPECT_EQ(answerWrong(rules, 80), Outcome::Wrong);
    EXPECT_EQ(answerWrong(rules, 80), Outcome::Wrong);
    EXPECT_EQ(answerWrong(rules, 80), Outcome::Locked);
    EXPECT_FALSE(rules.open(139.9));
    EXPECT_TRUE(rules.open(140));
}

TEST(GateRules, GivingUpKeepsTheCountOfWrongAnswersAndAPassClearsIt) {
    // Two wrong, closed and opened again: the next wrong one is the third.
    GateRules rules(kSeed);
    ASSERT_TRUE(rules.open(0));
    answerWrong(rules);
    answerWrong(rules);
    rules.close();
    ASSERT_TRUE(rules.open(0));
    EXPECT_EQ(answerWrong(rules), Outcome::Locked);

    // Two wrong, then right: three more wrong ones are needed to lock.
    GateRules fresh(kSeed);
    ASSERT_TRUE(fresh.open(0));
    answerWrong(fresh);
    answerWrong(fresh);
    EXPECT_EQ(type(fresh, digitsOf(fresh.asked())).back(), Outcome::Passed);
    ASSERT_TRUE(fresh.open(0));
    EXPECT_EQ(answerWrong(fresh), Outcome::Wrong);
    EXPECT_EQ(answerWrong(fresh), Outcome::Wrong);
    EXPECT_EQ(answerWrong(fresh), Outcome::Locked);
}

TEST(GateRules, AHalfTypedAnswerIsDroppedOnGivingUp) {
    GateRules rules(kSeed);
    ASSERT_TRUE(rules.open(0));
    const GateRules::Number first = rules.asked();
    type(rules, {first[0], first[1]});
    EXPECT_EQ(rules.typed(), (std::vector<int>{first[0], first[1]}));
    EXPECT_FALSE(rules.open(0)) << "already open: the number stays";
    EXPECT_EQ(rules.asked(), first);
    rules.close();
    ASSERT_TRUE(rules.open(0));
    EXPECT_TRUE(rules.typed().empty());
}

// A child tapping three keys at random, again and again, waiting out every
// lock: about one answer in a thousand passes.
TEST(GateRules, RandomThreeKeyAnswersPassFewerThanThreeInAThousand) {
    constexpr int kAnswers = 100000;
    GateRules rules(kSeed);
    std::mt19937 child(2024);
    double now = 0;
    int passed = 0;
    for (int answer = 0; answer < kAnswers; ++answer) {
        if (!rules.isOpen()) {
            now += rules.lockedFor(now);
            ASSERT_TRUE(rules.open(now));
        }
        Outcome outcome = Outcome::Typing;
        for (std::size_t key = 0; key < GateRules::kDigits; ++key)
            outcome = rules.press(static_cast<int>(child() % 10), now);
        if (outcome == Outcome::Passed) ++passed;
        now += 1;
    }
    EXPECT_LT(passed, kAnswers * 3 / 1000) << passed << " passed";
}

}  // namespace
