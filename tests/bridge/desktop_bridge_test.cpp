// The desktop bridge's sharing: the parental gate before the browser, and
// the share page's address.
#include <gtest/gtest.h>

#include <set>

#include "bridge/desktop_bridge.h"
#include "bridge/parental_gate.h"
#include "bridge/share_page.h"

using namespace bridge;

namespace {

TEST(ParentalGate, AsksASumPastTenWithThreeDifferentAnswersOneRight) {
    std::set<std::pair<int, int>> sums;
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        const GateQuestion q = makeGateQuestion(seed);
        SCOPED_TRACE(std::to_string(q.first) + "+" + std::to_string(q.second));
        ASSERT_EQ(q.answers.size(), 3u);
        EXPECT_EQ(std::set<int>(q.answers.begin(), q.answers.end()).size(), 3u);
        EXPECT_GT(q.first + q.second, 10);
        EXPECT_LT(q.first, 10) << "one digit each";
        EXPECT_LT(q.second, 10);
        EXPECT_EQ(q.answers[static_cast<std::size_t>(q.correct)], q.first + q.second);
        sums.insert({q.first, q.second});
    }
    EXPECT_GT(sums.size(), 5u) << "the question changes from one time to the next";
}

struct Opened {
    std::vector<std::string> urls;
};

DesktopBridge bridgeAnswering(int (*choose)(const GateQuestion&), Opened* opened) {
    DesktopPlatform platform;
    platform.ask = [choose](const GateQuestion& q, std::function<void(int)> answered) { answered(choose(q)); };
    platform.openUrl = [opened](const std::string& url) {
        opened->urls.push_back(url);
        return true;
    };
    platform.seed = [] { return 7u; };
    return DesktopBridge(platform);
}

TEST(DesktopBridge, OnlyTheRightAnswerOpensTheSharePageOnce) {
    const struct {
        const char* who;
        int (*choose)(const GateQuestion&);
        std::size_t opened;
    } cases[] = {
        {"a grown-up", [](const GateQuestion& q) { return q.correct; }, 1},
        {"a wrong answer", [](const GateQuestion& q) { return (q.correct + 1) % 3; }, 0},
        {"cancelled", [](const GateQuestion&) { return -1; }, 0},
    };
    for (const auto& c : cases) {
        Opened opened;
        DesktopBridge desktop = bridgeAnswering(c.choose, &opened);
        desktop.share("Pedimora", "https://pedimora.example/get?a=1&b=two words", "", "", "poster.png");
        EXPECT_EQ(opened.urls.size(), c.opened) << c.who;
    }
}

// The question is still up when share returns; the page opens when the
// grown-up answers.
TEST(DesktopBridge, OpensThePageWhenTheAnswerComesLater) {
    Opened opened;
    GateQuestion asked;
    std::function<void(int)> answer;
    DesktopPlatform platform;
    platform.ask = [&](const GateQuestion& q, std::function<void(int)> answered) {
        asked = q;
        answer = std::move(answered);
    };
    platform.openUrl = [&opened](const std::string& url) {
        opened.urls.push_back(url);
        return true;
    };
    DesktopBridge desktop(platform);
    desktop.share("Pedimora", "https://pedimora.example/get", "", "", "poster.png");
    EXPECT_TRUE(opened.urls.empty());
    ASSERT_TRUE(answer);
    answer(asked.correct);
    EXPECT_EQ(opened.urls, std::vector<std::string>{sharePageUrl("https://pedimora.example/get")});
}

TEST(SharePage, TheLinkIsPercentEncoded) {
    EXPECT_EQ(percentEncode("https://pedimora.example/get?a=1&b=two words"),
              "https%3A%2F%2Fpedimora.example%2Fget%3Fa%3D1%26b%3Dtwo%20words");
    EXPECT_EQ(percentEncode("-._~AZaz09"), "-._~AZaz09");
    EXPECT_EQ(percentEncode("\xc3\xa9\n\""), "%C3%A9%0A%22");
    EXPECT_EQ(sharePageUrl("a b").rfind("https://", 0), 0u);
    EXPECT_NE(sharePageUrl("a b").find("u=a%20b"), std::string::npos);
}

}  // namespace
