// The desktop bridge's sharing without a game on screen, and the share
// page's address. Sharing behind the gate drawn over the game is in the
// screen tests (tests/screens/parental_gate_test.cpp).
#include "bridge/desktop_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/share_page.h"
#include "engine/log.h"

using namespace bridge;

namespace {

class DesktopBridgeTest : public ::testing::Test {
protected:
    DesktopBridgeTest() {
        engine::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    ~DesktopBridgeTest() override { engine::setLogSink(nullptr); }

    OpenLink recordOpened() {
        return [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }

    std::vector<std::string> logged, opened;
};

TEST_F(DesktopBridgeTest, WithoutAWayToOpenLinksSharingIsOnlyLogged) {
    DesktopBridge desktop;
    desktop.share("Pedimora", "https://pedimora.example/get", "", "", "poster.png");
    EXPECT_EQ(logged, std::vector<std::string>{
                          "bridge: share \"Pedimora\" https://pedimora.example/get with picture poster.png"});
}

// No director, so no scene to draw the gate over: nobody can answer it.
TEST_F(DesktopBridgeTest, AGateThatCannotBeShownOpensNothing) {
    DesktopBridge desktop(recordOpened(), GateSettings{7, nullptr});
    desktop.share("Pedimora", "https://pedimora.example/get", "", "", "poster.png");
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1], "bridge: the parental gate was not passed (no scene to show it in); nothing opened");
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
