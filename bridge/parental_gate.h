// parental_gate.h - a question a grown-up answers and a small child does not.
//
// Stores ask children's apps to put such a gate before any link that leaves
// the app. The question is a sum of two numbers with three answers to choose
// from; only the right one passes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bridge {

struct GateQuestion {
    std::string text;                  // "What is 7 + 5?"
    std::vector<std::string> answers;  // three, in the order shown
    int correct;                       // index of the right answer
};

// The same seed gives the same question.
GateQuestion makeGateQuestion(std::uint32_t seed);

// Shows the question and returns the index of the answer chosen, or -1 when
// the dialog was cancelled or could not be shown.
using AskQuestion = std::function<int(const GateQuestion&)>;

bool passesParentalGate(const AskQuestion& ask, std::uint32_t seed);

}  // namespace bridge
