#include "bridge/parental_gate.h"

#include <algorithm>
#include <random>

namespace bridge {

GateQuestion makeGateQuestion(std::uint32_t seed) {
    std::mt19937 random(seed);
    // Sums past ten: small children cannot count them on their fingers.
    const int a = 6 + static_cast<int>(random() % 4);  // 6..9
    const int b = 5 + static_cast<int>(random() % 5);  // 5..9
    const int sum = a + b;
    std::vector<int> values = {sum, sum + 1 + static_cast<int>(random() % 3), sum - 1 - static_cast<int>(random() % 3)};
    // Shuffled with the generator's raw draws, the same everywhere.
    for (std::size_t i = values.size() - 1; i > 0; --i) std::swap(values[i], values[random() % (i + 1)]);

    GateQuestion question;
    question.text = "What is " + std::to_string(a) + " + " + std::to_string(b) + "?";
    for (int value : values) question.answers.push_back(std::to_string(value));
    question.correct = static_cast<int>(std::find(values.begin(), values.end(), sum) - values.begin());
    return question;
}

bool passesParentalGate(const AskQuestion& ask, std::uint32_t seed) {
    if (!ask) return false;
    const GateQuestion question = makeGateQuestion(seed);
    return ask(question) == question.correct;
}

}  // namespace bridge
