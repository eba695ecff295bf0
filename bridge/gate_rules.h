// gate_rules.h - what it takes to pass the parental gate, without any drawing.
//
// The gate asks a number of three random digits, written out in words, and
// takes it back one key at a time; only a grown-up who reads the words types
// it, and three random keys are right one time in a thousand. A wrong answer
// asks a new number. Three wrong answers in a row shut the gate and lock it
// for a minute, so that tapping at random earns three tries a minute at the
// most; giving up and opening it again does not reset that count, only a
// right answer or the lock does. Times are seconds of game time, given by
// the caller:
//
//   GateRules rules(seed);
//   if (rules.open(now))
//       for (int digit : rules.asked()) rules.press(digit, now);  // Passed
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace bridge {

class GateRules {
public:
    static constexpr std::size_t kDigits = 3;
    static constexpr int kWrongAnswersToLock = 3;
    static constexpr double kLockSeconds = 60;

    using Number = std::array<int, kDigits>;
    enum class Outcome {
        Typing,  // a digit more of the answer, or a key while shut: the gate stays as it is
        Passed,  // the number asked: the gate shuts, passed
        Wrong,   // another number: a new one is asked, the entry is empty again
        Locked,  // the third wrong number in a row: the gate shuts and locks
    };

    // The same seed asks the same numbers in the same order.
    explicit GateRules(std::uint32_t seed);

    // Asks a new number with an empty entry. Refused while locked, and while
    // open already (the number stays).
    bool open(double now);
    // Given up: the entry is dropped, the count of wrong answers is kept.
    void close();
    bool isOpen() const { return open_; }
    // Seconds until the gate may open again; 0 when it is not locked.
    double lockedFor(double now) const;

    // The digits asked, first to last; the last number asked once shut.
    const Number& asked() const { return asked_; }
    // The digits of the answer typed so far, fewer than kDigits.
    const std::vector<int>& typed() const { return typed_; }

    // A key 0-9; the kDigits-th of an answer decides it.
    Outcome press(int digit, double now);

private:
    void askNewNumber();

    std::mt19937 random_;
    Number asked_{};
    std::vector<int> typed_;
    bool open_ = false;
    int wrongInARow_ = 0;
    double lockedUntil_ = 0;
};

}  // namespace bridge
