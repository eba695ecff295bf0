// The recording bridge that screen tests read: the latest calls in full,
// every call counted, however long the run.
#include "bridge/recording_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RecordingBridge, RemembersTheLatestCallsInOrderAndCountsThemAll) {
    constexpr std::size_t kRemembered = bridge::RecordingBridge::kRememberedCalls;
    bridge::RecordingBridge recorder;
    recorder.share("title", "link", "text", "caption", "picture");
    for (std::size_t i = 0; i < kRemembered; ++i) recorder.showFullScreenAd();
    recorder.showBanner(2);

    EXPECT_EQ(recorder.count("share"), 1);
    EXPECT_EQ(recorder.count("showFullScreenAd"), static_cast<int>(kRemembered));
    EXPECT_EQ(recorder.count("showBanner"), 1);
    EXPECT_EQ(recorder.count("hideBanner"), 0);
    ASSERT_EQ(recorder.calls().size(), kRemembered);
    EXPECT_EQ(recorder.calls().front().name, "showFullScreenAd") << "the oldest call dropped out";
    EXPECT_EQ(recorder.calls().back().name, "showBanner");
    EXPECT_EQ(recorder.calls().back().args, std::vector<std::string>{"2"});
}

}  // namespace
