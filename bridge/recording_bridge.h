// recording_bridge.h - a bridge for tests: remembers the calls in order.
//
// Keeps the last kRememberedCalls calls in full and counts every call by
// name, so its memory is bounded however long a run lasts; the counts stay
// exact over the whole run.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "bridge/ads_share_bridge.h"

namespace bridge {

class RecordingBridge : public AdsShareBridge {
public:
    static constexpr std::size_t kRememberedCalls = 1000;

    struct Call {
        std::string name;               // "showBanner", "hideBanner", "showFullScreenAd", "share"
        std::vector<std::string> args;  // as given; numbers in decimal
    };

    // The last kRememberedCalls calls, oldest first.
    const std::deque<Call>& calls() const { return calls_; }
    // How many calls of this name were made.
    int count(const std::string& name) const;

protected:
    void onShowBanner(int placement) override;
    void onHideBanner() override;
    void onShowFullScreenAd() override;
    void onShare(const std::string& title, const std::string& link, const std::string& text,
                 const std::string& caption, const std::string& picture) override;

private:
    void remember(Call call);

    std::deque<Call> calls_;
    std::map<std::string, int> countsByName_;
};

}  // namespace bridge
