#include "bridge/parental_gate.h"

#include <algorithm>
#include <random>

namespace bridge {

GateQuestion makeGateQuestion(std::uint32_t seed) {
    std::mt19937 random(seed);
    GateQuestion question;
    // Sums past ten: small children cannot count them on their fingers.
    question.first = 6 + static_cast<int>(random() % 4);   // 6..9
    question.second = 5 + static_cast<int>(random() % 5);  // 5..9
    const int sum = question.first + question.second;
    question.answers = {sum, sum + 1 + static_cast<int>(random() % 3), sum - 1 - static_cast<int>(random() % 3)};
    // Shuffled with the generator's raw draws, the same everywhere.
    std::vector<int>& values = question.answers;
    for (std::size_t i = values.size() - 1; i > 0; --i) std::swap(values[i], values[random() % (i + 1)]);
    question.correct = static_cast<int>(std::find(values.begin(), values.end(), sum) - values.begin());
    return question;
}

void askParentalGate(const AskQuestion& ask, std::uint32_t seed, std::function<void(bool passed)> decided) {
    if (!ask) {
        decided(false);
        return;
    }
    const GateQuestion question = makeGateQuestion(seed);
    ask(question, [correct = question.correct, decided = std::move(decided)](int chosen) { decided(chosen == correct); });
}

}  // namespace bridge
