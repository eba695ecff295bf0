// parental_gate.h - a question a grown-up answers and a small child does not.
//
// Stores ask children's apps to put such a gate before any link that leaves
// the app. The question is a sum of two numbers past ten, with three answers
// to choose from; only the right one passes. How the question is shown is
// the platform's business (AskQuestion); the gate only decides.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace bridge {

struct GateQuestion {
    int first = 0, second = 0;  // the sum asked: first + second
    std::vector<int> answers;   // three, in the order shown
    int correct = 0;            // index of the right answer
};

// The same seed gives the same question.
GateQuestion makeGateQuestion(std::uint32_t seed);

// Shows the question and, once it is answered, calls `answered` with the
// index of the answer chosen, or -1 when it was cancelled or could not be
// shown. It may answer at once or much later.
using AskQuestion = std::function<void(const GateQuestion&, std::function<void(int chosen)> answered)>;

// Asks the question made from seed, then tells `decided` whether the right
// answer was chosen. Without a way to ask, nobody passes.
void askParentalGate(const AskQuestion& ask, std::uint32_t seed, std::function<void(bool passed)> decided);

}  // namespace bridge
